/*
 * Routes haptic requests through one global pointer, with a desktop adapter that logs when none is
 * installed.
 */
#include "platform/haptics.h"

#include "engine/core/log.h"

Haptics* Haptics::installed_ = nullptr;

std::string Haptics::patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Success: return "Success";
    }
    return "Unknown";
}

Haptics& Haptics::current() {
    static DesktopHaptics desktop;
    return installed_ ? *installed_ : desktop;
}

void DesktopHaptics::play(Pattern pattern) { engine::logInfo("haptic pulse: " + patternName(pattern)); }

// Remembers the adapter it displaces, so nested installations must end in reverse order for each
// to be restored.
HapticsInstallation::HapticsInstallation(Haptics& haptics) : previous_(Haptics::installed_) {
    Haptics::installed_ = &haptics;
}

HapticsInstallation::~HapticsInstallation() { Haptics::installed_ = previous_; }
