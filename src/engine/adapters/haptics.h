#pragma once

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

    // The installed adapter, or the log-only one.
    static Haptics& current();

private:
    friend class HapticsInstallation;
    static Haptics* installed_;
};

// Makes an adapter the current one for its lifetime.
class HapticsInstallation {
public:
    explicit HapticsInstallation(Haptics& haptics);
    ~HapticsInstallation();
    HapticsInstallation(const HapticsInstallation&) = delete;
    HapticsInstallation& operator=(const HapticsInstallation&) = delete;

private:
    Haptics* previous_;
};
