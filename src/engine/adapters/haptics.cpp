/*
 * Looks up the haptics adapter among the given services at each call and falls back to one shared
 * instance that only logs the pulse, so callers of in() need no null check.
 */
#include "engine/adapters/haptics.h"

#include "engine/core/log.h"

namespace {
class LogOnlyHaptics : public Haptics {
public:
    void play(Pattern pattern) override { logPulse(pattern); }
};
}  // namespace

std::string Haptics::patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Success: return "Success";
    }
    return "Unknown";
}

void Haptics::logPulse(Pattern pattern) { engine::logInfo("haptic pulse: " + patternName(pattern)); }

Haptics& Haptics::in(const engine::Services& services) {
    static LogOnlyHaptics unplugged;
    Haptics* installed = services.find<Haptics>();
    return installed ? *installed : unplugged;
}
