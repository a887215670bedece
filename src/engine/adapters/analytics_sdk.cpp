/*
 * Gives each dependency status its text name and checks event names for length, characters and
 * reserved beginnings.
 */
#include "engine/adapters/analytics_sdk.h"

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
    // Reached only by a value outside the listed ones, such as a number cast to the enum.
    return "UnavailableOther";
}

bool AnalyticsSdk::validEventName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    // Ranges are spelled out, so the locale plays no part and accented letters are refused.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !digit(c) && c != '_') return false;
    // Searching from position 0 only makes this a prefix test: "ga_start" is refused, "mega_start"
    // passes.
    for (const char* reserved : {"firebase_", "google_", "ga_"})
        if (name.rfind(reserved, 0) == 0) return false;
    return true;
}
