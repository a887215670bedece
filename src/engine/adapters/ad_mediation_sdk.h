#pragma once

#include "engine/core/services.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/notification.h"

// What the ad network tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    double revenue = 0;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// An event of the SDK with its subscribers.
template <class... Args>
using SdkEvent = engine::BasicNotification<Args...>;

// What the game needs of an ad mediation SDK for rewarded videos. A device
// build installs its vendor's adapter; the desktop installs the simulated
// network. Every event reaches the game on the main loop, inside pump().
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    SdkEvent<> OnSdkInitializedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    SdkEvent<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    SdkEvent<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Answered by OnSdkInitializedEvent.
    virtual void InitializeSdk() = 0;
    // Answered later by OnAdLoadedEvent or OnAdLoadFailedEvent.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // The video takes the screen; the reward event, if earned, comes before the
    // hidden event; the display-failed event comes instead of both.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    // Delivers what has happened since the last call; the main loop calls it every frame.
    virtual void pump() = 0;
};

// Makes an SDK the one of a world's services for its lifetime.
using AdMediationInstallation = engine::ServiceInstallation<AdMediationSdk>;
