#include "platform/cc_interface.h"

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime.h"
#include "net/firebase_analytics.h"
#include "net/remote_config_manager.h"
#include "platform/analytics_sdk.h"
#include "platform/cc_ads.h"
#include "platform/open_link.h"

CC_Interface* CC_Interface::current = nullptr;

namespace {
// Links of the running build; none (all empty, so refused) without an engine.
const engine::BuildSettings& settings() {
    static const engine::BuildSettings none{};
    const engine::Runtime* rt = engine::Runtime::current();
    return rt ? rt->settings() : none;
}
const engine::BuildSettings::Links& links() { return settings().links; }
}  // namespace

void CC_Interface::awake() {
    if (current) {
        world()->destroyImmediate(gameObject());
        return;
    }
    current = this;
    configSubscription_ = NetManager::OnCallback.subscribe([this] { GetRemoteConfig(); });
}

void CC_Interface::start() { GetRemoteConfig(); }

void CC_Interface::onDestroy() {
    if (current != this) return;
    NetManager::OnCallback.unsubscribe(configSubscription_);
    current = nullptr;
}

void CC_Interface::onApplicationPause(bool paused) {
    if (paused) engine::logInfo("pause");
}

void CC_Interface::GetRemoteConfig() {
    std::shared_ptr<RemoteConfigData> config = RemoteConfigManager::Config();
    dataRemote = std::shared_ptr<DataRemote>(config, &config->data);
}

void CC_Interface::OpenUpdate() {
    openLink(links().storeAppPage + settings().packageId);
}

void CC_Interface::OnOpenGamePush() {
    if (!linkPush.empty()) openLink(linkPush);
}

void CC_Interface::JoinGroup() {
    const double t0 = clock().sceneTime();
    openLink(links().communityDeepLink);
    // The web page follows unless the clock moved on meanwhile, which it
    // does not within one frame: both open, the web page second.
    if (clock().sceneTime() - t0 <= 1.0) openLink(links().communityWebPage);
}

void CC_Interface::ShowRewardAds(std::function<void(bool)> callback, const std::string&, int) {
    if (CC_Ads::Current)
        CC_Ads::Current->ShowRewardedAd(std::move(callback));
    else
        engine::logWarning("a rewarded video was asked for, but the game has no ads component");
}

void CC_Interface::OpenMoreGame() { openLink(links().storeDeveloperPage); }

void CC_Interface::LogEventFirebase(const std::string& eventName) {
    Firebase_Analytics* analytics = Firebase_Analytics::current;
    if (!analytics || !analytics->isInit_firebase()) return;
    if (AnalyticsSdk* sdk = AnalyticsSdk::current()) sdk->logEvent(eventName);
}
