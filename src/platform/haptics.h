#pragma once

#include <string>

// The haptics facility: plays predefined feedback patterns by name. A device build
// installs its own adapter; without one the desktop adapter is used.
class Haptics {
public:
    enum class Pattern { Success };

    virtual ~Haptics() = default;
    virtual void play(Pattern pattern) = 0;

    static std::string patternName(Pattern pattern);

    // The installed adapter, or the desktop one.
    static Haptics& current();

private:
    friend class HapticsInstallation;
    static Haptics* installed_;
};

// The desktop has no motor: each pulse is one log line.
class DesktopHaptics : public Haptics {
public:
    void play(Pattern pattern) override;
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
