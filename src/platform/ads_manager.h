#pragma once

#include "engine/core/component.h"

// The game side of ads: the hint button's action and the end-of-level ad
// record. Rewarded videos themselves are not in the game yet, so a hint from
// level 4 on and an early gift collection are not given; a log line says so.
class AdsManager : public engine::ComponentOf<AdsManager> {
public:
    static AdsManager* instance;

    int curentIndexGift = 0;

    // The hint button's action.
    void ShowLongAds();
    // Outcome of a hint video.
    void CallbackRewardSuccess(bool isComplete);
    // A waiting gift's tile and the gift offer's claim.
    void ShowAdsForGiftGallery(int id);
    // Just before the next-level button shows: the end-of-level ad record, and nothing else.
    void ShowShortAds();

    // Whether the developer panel's no-ads switch is on; off until that panel exists.
    bool noAdsOn() const;

    void awake() override;
    void onDestroy() override;
};
