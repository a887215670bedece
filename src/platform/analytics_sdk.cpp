/*
 * Holds the one installed analytics library and gives names to its dependency statuses. An
 * AnalyticsInstallation puts a library in place for its own lifetime and then restores the
 * previous one, so nested installations must end in reverse order.
 */
#include "platform/analytics_sdk.h"

// A plain pointer that owns nothing: the library must outlive its installation.
AnalyticsSdk* AnalyticsSdk::installed_ = nullptr;

std::string AnalyticsSdk::statusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached by a value outside the enumeration. The switch has no default, so compilers can warn
    // when a new status is not handled.
    return "UnavailableOther";
}

AnalyticsInstallation::AnalyticsInstallation(AnalyticsSdk& sdk) : previous_(AnalyticsSdk::installed_) {
    AnalyticsSdk::installed_ = &sdk;
}

AnalyticsInstallation::~AnalyticsInstallation() { AnalyticsSdk::installed_ = previous_; }
