#pragma once

#include <cstdint>
#include <string>

namespace engine {
class PreferenceStore;
}

// The game's progress as the harness drives and checks it: a deterministic
// sequence of operations on the game's own keys, mostly wins, and the state
// each of them leads to.
namespace killharness {

struct Progress {
    int level = 1;   // "CurrentLevel"
    int played = 0;  // "CurrentLevelPlayed"
    bool sound = true;
    std::string language;  // "" while never set
    std::string gifts;

    bool operator==(const Progress&) const = default;
    bool pairHolds() const { return static_cast<int64_t>(level) - 1 == played; }
    // Values compared by a check.
    static constexpr int kValues = 5;
};

enum class Op { Win, Sound, Language, Gifts, LevelJump };

Op opAt(long index);
// What operation `index` makes of `before`, as the game does it.
Progress apply(Progress before, long index);
// Operation `index` done by the game's own code on the running engine.
void perform(long index);
// The progress as the store holds it.
Progress readProgress(const engine::PreferenceStore& store);
std::string describe(const Progress& p);

}  // namespace killharness
