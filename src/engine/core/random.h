#pragma once

#include <functional>
#include <vector>

namespace engine {

// A uniformly random integer from lo up to, but not including, hi (lo when the range is empty).
int randomRange(int lo, int hi);

// While it lives, randomRange answers with these values in turn (each clamped into the
// range asked for), then falls back on chance: for tests and reproducible runs.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int> values);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

private:
    std::function<int(int, int)> previous_;
};

}  // namespace engine
