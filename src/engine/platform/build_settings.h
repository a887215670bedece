#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// Settings of a build: addresses, keys and links. Keys live here, never in code.
struct BuildSettings {
    std::string packageId = "com.rubout.game";
    std::string appVersion = "1.0";
    std::string remoteApiHost;
    std::string accessKey;
    std::string environment = "RELEASED";                 // "RELEASED" or "DEV"
    std::map<std::string, std::string> loggingEndpoints;  // package identifier -> logging address
    struct Ads {
        std::string sdkKey;
        std::string rewardedAdUnitId;
        // The desktop's simulated ad network.
        double fillRate = 1;               // share of loads that get a video
        double loadFailureRate = 0;        // share of loads lost to a network error
        double displayFailureRate = 0;     // share of showings that cannot be displayed
        double loadSeconds = 1;            // how long a load takes
        double videoSeconds = 5;           // how long a video plays
        bool headlessWatchesToEnd = true;  // without a window: watched to the end, else closed at once
    } ads;
    struct Links {
        std::string storeAppPage;
        std::string storeDeveloperPage;
        std::string communityDeepLink;
        std::string communityWebPage;
        std::string promotedLink;  // a link of our own beside the promoted game; none by default
    } links;
    // Desktop test switches, not shipped to devices.
    bool analyticsAvailable = true;
    // Error codes the simulated store review answers with (0: none), to try its failures.
    struct StoreReview {
        int requestError = 0;
        int launchError = 0;
    } storeReview;
};

// Usable settings, with what was skipped on the way.
struct SettingsRead {
    BuildSettings settings;
    std::vector<std::string> warnings;  // unknown keys and ignored values
};
// The error names why the file could not be used at all.
using SettingsResult = Result<SettingsRead>;

// Every key is optional; unknown keys come back as warnings, wrong types as errors.
SettingsResult parseBuildSettings(const std::string& jsonText);
// Only a regular file of at most kMaxSettingsBytes is read.
inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;
SettingsResult loadBuildSettings(const std::string& path);

}  // namespace engine
