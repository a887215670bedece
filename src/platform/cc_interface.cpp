#include "platform/cc_interface.h"

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "net/remote_config_manager.h"
#include "platform/cc_ads.h"
#include "platform/open_link.h"

namespace {
// Links of the running build; none (all empty, so refused) outside an engine's scene.
const engine::BuildSettings& settingsOf(const engine::Component& facade) {
    static const engine::BuildSettings none{};
    const engine::BuildSettings* settings = engine::serviceFor<engine::BuildSettings>(facade);
    return settings ? *settings : none;
}
const engine::BuildSettings::Links& linksOf(const engine::Component& facade) { return settingsOf(facade).links; }
}  // namespace

void CC_Interface::awake() {
    // A newcomer whose removal had to wait for the end of the frame takes no part either.
    if (current != this) return;
    if (StoreReviewService* service = engine::serviceFor<StoreReviewService>(*this))
        _reviewManager = service->makeClient();
    configSubscription_ = NetManager::OnCallback.subscribe([this] { GetRemoteConfig(); });
}

void CC_Interface::start() { GetRemoteConfig(); }

void CC_Interface::onDestroy() {
    // Only the live facade subscribed; a newcomer's 0 unsubscribes nothing.
    NetManager::OnCallback.unsubscribe(configSubscription_);
}

void CC_Interface::onApplicationPause(bool paused) {
    if (paused) engine::logInfo("pause");
}

void CC_Interface::GetRemoteConfig() {
    std::shared_ptr<RemoteConfigData> config = RemoteConfigManager::Config();
    dataRemote = std::shared_ptr<DataRemote>(config, &config->data);
}

void CC_Interface::OpenUpdate() { openLink(linksOf(*this).storeAppPage + settingsOf(*this).packageId); }

void CC_Interface::OnOpenGamePush() {
    if (!linkPush.empty()) openLink(linkPush);
}

void CC_Interface::JoinGroup() {
    const double t0 = clock().sceneTime();
    openLink(linksOf(*this).communityDeepLink);
    // The web page follows unless the clock moved on meanwhile, which it
    // does not within one frame: both open, the web page second.
    if (clock().sceneTime() - t0 <= 1.0) openLink(linksOf(*this).communityWebPage);
}

void CC_Interface::ShowRewardAds(std::function<void(bool)> callback, const std::string&, int) {
    if (CC_Ads::Current) CC_Ads::Current->ShowRewardedAd(std::move(callback));
    else engine::logWarning("a rewarded video was asked for, but the game has no ads component");
}

void CC_Interface::OpenMoreGame() { openLink(linksOf(*this).storeDeveloperPage); }

void CC_Interface::InitReviewAndroid() { startRoutine(WaitInit()); }

void CC_Interface::RateInApp() { startRoutine(WaitReview()); }

void CC_Interface::ShowReviewInApp() { RateInApp(); }

engine::Routine CC_Interface::WaitInit() {
    if (!_reviewManager) co_return;
    std::shared_ptr<StoreReviewOperation> request = _reviewManager->requestReviewFlow();
    engine::WaitUntil answered = engine::waitFor(request);
    co_await answered;
    // A failed request keeps whatever info is still unused.
    if (request->errorCode() != 0) co_return;
    _playReviewInfo = request->reviewInfo();
    engine::logInfo("Init Success");
}

engine::Routine CC_Interface::WaitReview() {
    if (!_playReviewInfo || !_reviewManager) {
        engine::logInfo("RATE IN GOOGLE PLAY");
        engine::logInfo("package" + settingsOf(*this).packageId);
        openLink(linksOf(*this).storeAppPage + settingsOf(*this).packageId);
        co_return;
    }
    engine::logInfo("PlayerReviewInfo not null");
    // Taken at the launch, so a second star pressed during the flow cannot use it again.
    const ReviewInfo info = *_playReviewInfo;
    _playReviewInfo.reset();
    std::shared_ptr<StoreReviewOperation> flow = _reviewManager->launchReviewFlow(info);
    engine::logInfo("Run launcher Review Flow");
    engine::WaitUntil over = engine::waitFor(flow);
    co_await over;
    // A failed flow is only logged: the player is not sent to the store page instead.
    if (flow->errorCode() != 0) engine::logInfo("Error Rate");
}
