#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/adapters/ad_mediation_sdk.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"

// Rewarded videos through the ad mediation SDK: starts the SDK, keeps one
// video loaded (retrying failed loads with a capped exponential wait) and
// hands the outcome of each showing to the callback of the latest request.
// A newer instance replaces an older one and starts the SDK again.
class CC_Ads : public engine::SingleInstance<CC_Ads, engine::Newcomer::replaces> {
public:
    static constexpr engine::InstanceSlot<CC_Ads>& Current = slot;

    std::string RewardAdUnitId;
    int retryAttemptReward = 0;
    bool isWatchedVideo = false;
    std::function<void(bool)> RewardedCompleteCallback;

    void InitializeRewardedAds();
    void LoadRewardedAd();
    void ShowRewardedAd(std::function<void(bool)> callback);
    bool isRewardedAdReady() const;
    // False when the keys are malformed or no ad network is installed: no video will ever come.
    bool videosAvailable() const { return sdk_ != nullptr; }

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& error, const AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);

    // The wait before the next load after this many failures in a row: 2, 4, ... 64, 64 s.
    static float retryDelaySeconds(int failures);

    CC_Ads() = default;
    // A copy is a new instance with nothing subscribed.
    CC_Ads(const CC_Ads& other) : SingleInstance(other), RewardAdUnitId(other.RewardAdUnitId) {}

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine loadAfter(float seconds);
    void unsubscribeAll();

    AdMediationSdk* sdk_ = nullptr;  // none: no videos this run
    std::vector<std::function<void()>> unsubscribe_;
    bool rewardedHandlersSubscribed_ = false;
};
