/*
 * Draws integers through a replaceable source, by default a randomly seeded generator. A
 * ScriptedRandom installs its list and restores the earlier source when destroyed, so nested ones
 * must end in reverse order.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <memory>
#include <random>

namespace engine {

namespace {
int byChance(int lo, int hi) {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<int>(lo, hi - 1)(rng);
}

std::function<int(int, int)>& source() {
    static std::function<int(int, int)> s = byChance;
    return s;
}
}  // namespace

int randomRange(int lo, int hi) {
    if (hi <= lo) return lo;
    return source()(lo, hi);
}

ScriptedRandom::ScriptedRandom(std::vector<int> values) : previous_(source()) {
    // Shared, because copying a std::function copies its captures; every copy must advance the
    // same position.
    auto queue = std::make_shared<std::vector<int>>(std::move(values));
    auto next = std::make_shared<size_t>(0);
    source() = [queue, next](int lo, int hi) {
        if (*next >= queue->size()) return byChance(lo, hi);
        return std::clamp((*queue)[(*next)++], lo, hi - 1);
    };
}

ScriptedRandom::~ScriptedRandom() { source() = previous_; }

}  // namespace engine
