#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/adapters/store_review.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "game/remote_config_in_force.h"
#include "net/analytics_bridge.h"
#include "net/net_manager.h"

struct DataRemote;

// The facade over outside services: the remote configuration the game reads,
// the outside links, pause logging, and (inherited) LogEventFirebase. One lives
// for the whole run; a facade made while another is live removes its own object at once.
class CC_Interface
    : public engine::SingleInstance<CC_Interface, engine::Newcomer::removesItsObjectAtOnce,
                                    engine::AcrossReloads::dropped, engine::Component, RemoteConfigHolder>,
      public AnalyticsBridge,
      public RemoteConfigHolder {
public:
    static constexpr engine::InstanceSlot<CC_Interface>& current = slot;

    // The configuration in force, shared with the remote configuration; none
    // before the first frame. Shared, so a record replaced by a fresh answer
    // stays readable here until GetRemoteConfig picks up the new one.
    std::shared_ptr<DataRemote> dataRemote;
    // A promoted link opened by OnOpenGamePush; set in scene data.
    std::string linkPush;
    // The store review service, made with the live facade and kept for the run.
    std::shared_ptr<StoreReviewClient> _reviewManager;
    // From the last request that succeeded; good for one review flow.
    std::optional<ReviewInfo> _playReviewInfo;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    void GetRemoteConfig();
    // Opens the app's own store page.
    void OpenUpdate();
    void OnOpenGamePush();
    // Opens the community group in its app and then on the web.
    void JoinGroup();
    // Opens the maker's page in the store.
    void OpenMoreGame();
    // Asks the store for review info, ahead of the fifth star.
    void InitReviewAndroid();
    // The in-app review with the review info at hand, else the app's store page.
    void RateInApp();
    void ShowReviewInApp();
    engine::Routine WaitInit();
    engine::Routine WaitReview();
    // A rewarded video; callback hears whether it was watched to the end.
    // where and level are for the record of the caller, not used here.
    void ShowRewardAds(std::function<void(bool)> callback, const std::string& where, int level);
    // The configuration in force, as the game screen and the progress store read it.
    const DataRemote* configInForce() const override { return dataRemote.get(); }

private:
    engine::Notification::Id configSubscription_ = 0;
};
