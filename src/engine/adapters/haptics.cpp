/*
 * Routes pulses to the installed adapter or, with none, to a fallback that only logs, so current()
 * can return a reference instead of a pointer. Nested installations must end in reverse order, as
 * each restores the adapter it found.
 */
#include "engine/adapters/haptics.h"

#include "engine/core/log.h"

Haptics* Haptics::installed_ = nullptr;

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

Haptics& Haptics::current() {
    static LogOnlyHaptics unplugged;
    return installed_ ? *installed_ : unplugged;
}

HapticsInstallation::HapticsInstallation(Haptics& haptics) : previous_(Haptics::installed_) {
    Haptics::installed_ = &haptics;
}

HapticsInstallation::~HapticsInstallation() { Haptics::installed_ = previous_; }
