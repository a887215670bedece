#pragma once

#include "engine/adapters/haptics.h"

// The desktop has no motor: each pulse is one log line.
class DesktopHaptics : public Haptics {
public:
    void play(Pattern pattern) override;
};
