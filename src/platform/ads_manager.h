#pragma once

#include "engine/core/single_instance.h"
#include "engine/ui/widgets.h"
#include "gallery/gift_video_ads.h"
#include "game/end_of_level_services.h"

class SuccessEarnGiftPopup;

// The game side of ads: a rewarded video pays for a hint from level 4 on and
// for collecting a waiting gift early; the end-of-level ad record. While the
// developer panel's no-ads switch is on, rewards come without a video or record.
class AdsManager : public engine::SingleInstance<AdsManager, engine::Newcomer::replaces, engine::AcrossReloads::dropped,
                                                 engine::Component, GiftVideoAds>,
                   public EndOfLevelAd,
                   public GiftVideoAds {
public:
    static constexpr engine::InstanceSlot<AdsManager>& instance = slot;

    engine::Ref<engine::ui::Toggle> noAdsToggle;  // the developer panel's; none: off
    int curentIndexGift = 0;
    engine::Ref<SuccessEarnGiftPopup> successUnlockedGiftPopup;
    // Shown when a video closed before its end earned nothing, so the player knows why.
    engine::Ref<engine::GameObject> earlyCloseNotice;

    // The hint button's action.
    void ShowLongAds();
    // Outcome of a hint video.
    void CallbackRewardSuccess(bool isComplete);
    // A waiting gift's tile and the gift offer's claim.
    void ShowAdsForGiftGallery(int id) override;
    void CallbackRewardSuccessUnlockGift(bool isComplete);
    // The gift at curentIndexGift is collected, saved, and its popup shows;
    // a position outside the catalogue changes nothing.
    void UnlockGift();
    // Just before the next-level button shows: the end-of-level ad record, and nothing else.
    void ShowShortAds() override;

    bool noAdsOn() const { return noAdsToggle && noAdsToggle->isOn(); }

private:
    void requestVideo(void (*outcome)(AdsManager&, bool), int level);
    void tellClosedEarly();
};
