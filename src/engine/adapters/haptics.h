#pragma once

#include "engine/core/services.h"

#include <string>

// The haptics facility: plays predefined feedback patterns by name. The assembly
// installs the adapter of its platform; with none installed each pulse is only
// written to the log, so that a game without a motor still keeps account of it.
class Haptics {
public:
    enum class Pattern { Success };

    virtual ~Haptics() = default;
    virtual void play(Pattern pattern) = 0;

    static std::string patternName(Pattern pattern);
    // The log line of one pulse, for adapters that have no motor to drive.
    static void logPulse(Pattern pattern);

    // The adapter installed among the services, or the log-only one.
    static Haptics& in(const engine::Services& services);
};

// Makes an adapter the one of a world's services for its lifetime.
using HapticsInstallation = engine::ServiceInstallation<Haptics>;
