#pragma once

#include "engine/core/services.h"

#include <functional>
#include <string>

// What the game needs of an analytics library. A device build installs its vendor's
// adapter; the desktop installs the simulated one.
class AnalyticsSdk {
public:
    // The library's answer to its dependency check; only Available counts as success.
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    static std::string statusName(DependencyStatus status);
    // The vendor's rule for event names: 1 to 40 letters, digits and underscores,
    // starting with a letter, not in a reserved prefix.
    static bool validEventName(const std::string& name);

    virtual ~AnalyticsSdk() = default;

    // Asynchronous; done may run on a thread of the library. It runs once, unless the
    // library is shut down before it answers.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Safe to call from the thread that runs done.
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    // Main thread. Dropped while collection is off.
    virtual void logEvent(const std::string& name) = 0;
};

// Makes a library the one of a world's services for its lifetime.
using AnalyticsInstallation = engine::ServiceInstallation<AnalyticsSdk>;
