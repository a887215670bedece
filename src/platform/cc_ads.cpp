/*
 * Runs the cycle of loading, showing and reloading a rewarded video. awake checks the keys, then
 * subscribes to the SDK and starts it; the start report leads to InitializeRewardedAds, which
 * subscribes the ad handlers and asks for the first load. A failed load is retried after a wait,
 * and a video that closes or cannot be displayed is followed by a new load. The reward event sets
 * isWatchedVideo, which the hidden event passes to the stored callback. When setup fails, sdk_
 * stays null and no ad is loaded or shown.
 */
#include "platform/cc_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "platform/ad_keys.h"

namespace {
// Returns the matching undo step for a subscription. The closure holds the event by reference, so
// it may run only while the object that owns the event exists.
template <class Event, class Handler>
std::function<void()> subscribe(Event& event, Handler handler) {
    auto id = event.subscribe(std::move(handler));
    return [&event, id] { event.unsubscribe(id); };
}
}  // namespace

float CC_Ads::retryDelaySeconds(int failures) {
    // Two to the power of the failure count, with the exponent capped at 6: 3 failures give 8
    // seconds, and 10 failures are cut to 6 and give 64. A count of 0 would give 1 second.
    return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, failures))));
}

void CC_Ads::awake() {
    static const engine::BuildSettings kNone{};
    const engine::BuildSettings* settings = engine::serviceFor<engine::BuildSettings>(*this);
    const auto& ads = (settings ? *settings : kNone).ads;
    // An id already set on the component wins over the build settings; the check below covers
    // whichever one is in use.
    if (RewardAdUnitId.empty()) RewardAdUnitId = ads.rewardedAdUnitId;
    // The keys are never written to the log, not even when they are wrong.
    std::vector<std::string> wrong;
    if (!isWellFormedAdSdkKey(ads.sdkKey))
        wrong.push_back("the SDK key (\"ads.sdkKey\") is not 86 letters, digits, \"-\" or \"_\" (" +
                        std::to_string(ads.sdkKey.size()) + " characters)");
    if (!isWellFormedAdUnitId(RewardAdUnitId))
        wrong.push_back("the rewarded-video unit (\"ads.rewardedAdUnitId\") is not 16 lowercase hexadecimal digits (" +
                        std::to_string(RewardAdUnitId.size()) + " characters)");
    if (!wrong.empty()) {
        std::string why = wrong[0] + (wrong.size() > 1 ? " and " + wrong[1] : "");
        engine::logWarning("rewarded videos are off: " + why + " in the build settings");
        // Leaving before sdk_ is set keeps it null, which is what videosAvailable reports and the
        // later calls test.
        return;
    }
    sdk_ = engine::serviceFor<AdMediationSdk>(*this);
    if (!sdk_) {
        engine::logWarning("rewarded videos are off: no ad network is installed");
        return;
    }
    // Subscribed before InitializeSdk, so a start reported as early as that call still reaches the
    // handler.
    unsubscribe_.push_back(subscribe(sdk_->OnSdkInitializedEvent, [this] { InitializeRewardedAds(); }));
    sdk_->SetSdkKey(ads.sdkKey);
    sdk_->InitializeSdk();
}

void CC_Ads::update() {
    // The SDK's events reach the game here, on the main loop.
    if (Current == this && sdk_) sdk_->pump();
}

void CC_Ads::onDestroy() { unsubscribeAll(); }

void CC_Ads::unsubscribeAll() {
    // The undo steps touch the SDK's own events, so they run only if the scene's service is still
    // the SDK they were made for. Otherwise they are discarded without being run.
    if (sdk_ && sdk_ == engine::serviceFor<AdMediationSdk>(*this))
        for (auto& off : unsubscribe_) off();
    unsubscribe_.clear();
    // Reset together with the list, so a later InitializeRewardedAds would subscribe the handlers
    // again.
    rewardedHandlersSubscribed_ = false;
}

void CC_Ads::InitializeRewardedAds() {
    if (!sdk_) return;
    // The SDK may report its start more than once; the handlers are subscribed once.
    if (!rewardedHandlersSubscribed_) {
        rewardedHandlersSubscribed_ = true;
        AdMediationSdk& s = *sdk_;
        unsubscribe_.push_back(subscribe(
            s.OnAdLoadedEvent, [this](const std::string& u, const AdInfo& i) { OnRewardedAdLoadedEvent(u, i); }));
        unsubscribe_.push_back(subscribe(s.OnAdLoadFailedEvent, [this](const std::string& u, const AdErrorInfo& e) {
            OnRewardedAdLoadFailedEvent(u, e);
        }));
        unsubscribe_.push_back(subscribe(
            s.OnAdDisplayedEvent, [this](const std::string& u, const AdInfo& i) { OnRewardedAdDisplayedEvent(u, i); }));
        unsubscribe_.push_back(subscribe(
            s.OnAdClickedEvent, [this](const std::string& u, const AdInfo& i) { OnRewardedAdClickedEvent(u, i); }));
        unsubscribe_.push_back(subscribe(s.OnAdRevenuePaidEvent, [this](const std::string& u, const AdInfo& i) {
            OnRewardedAdRevenuePaidEvent(u, i);
        }));
        unsubscribe_.push_back(subscribe(
            s.OnAdHiddenEvent, [this](const std::string& u, const AdInfo& i) { OnRewardedAdHiddenEvent(u, i); }));
        unsubscribe_.push_back(
            subscribe(s.OnAdDisplayFailedEvent, [this](const std::string& u, const AdErrorInfo& e, const AdInfo& i) {
                OnRewardedAdFailedToDisplayEvent(u, e, i);
            }));
        unsubscribe_.push_back(
            subscribe(s.OnAdReceivedRewardEvent, [this](const std::string& u, const AdReward& r, const AdInfo& i) {
                OnRewardedAdReceivedRewardEvent(u, r, i);
            }));
    }
    // Outside the once-only block: a repeated start report asks for a load again.
    LoadRewardedAd();
}

void CC_Ads::LoadRewardedAd() {
    if (sdk_) sdk_->LoadRewardedAd(RewardAdUnitId);
}

bool CC_Ads::isRewardedAdReady() const { return sdk_ && sdk_->IsRewardedAdReady(RewardAdUnitId); }

void CC_Ads::ShowRewardedAd(std::function<void(bool)> callback) {
    // With no video ready, the new callback is neither stored nor called, and the one from an
    // earlier request stays in place.
    if (!isRewardedAdReady()) {
        engine::logInfo("Show Reward Ads : False");
        return;
    }
    sdk_->ShowRewardedAd(RewardAdUnitId);
    // Cleared for each showing, so a reward earned in the previous video cannot count for this
    // one.
    isWatchedVideo = false;
    if (callback) RewardedCompleteCallback = std::move(callback);
}

void CC_Ads::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttemptReward = 0; }

void CC_Ads::OnRewardedAdLoadFailedEvent(const std::string&, const AdErrorInfo&) {
    // Counted before the wait is worked out, so the first failure waits 2 seconds, not 1. A
    // successful load sets the count back to 0.
    ++retryAttemptReward;
    startRoutine(loadAfter(retryDelaySeconds(retryAttemptReward)));
}

engine::Routine CC_Ads::loadAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    LoadRewardedAd();
}

void CC_Ads::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void CC_Ads::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void CC_Ads::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {
    engine::logInfo("Rewarded ad revenue paid");
}

void CC_Ads::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    if (RewardedCompleteCallback) {
        // The call may store a new callback: run a copy.
        std::function<void(bool)> callback = RewardedCompleteCallback;
        // False unless the reward event came before this one, so the order of the two events
        // decides whether the player is paid.
        callback(isWatchedVideo);
    }
    // Asked for after the callback has run, so that the next request can find a video ready.
    LoadRewardedAd();
}

void CC_Ads::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdErrorInfo& error, const AdInfo&) {
    engine::logWarning("Rewarded ad failed to display: code " + std::to_string(error.code) + ", " + error.message);
    LoadRewardedAd();
}

void CC_Ads::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
    isWatchedVideo = true;
}
