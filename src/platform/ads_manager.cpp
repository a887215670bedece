/*
 * Decides whether a hint or a gift needs a rewarded video, and hands out the reward. A request
 * either pays at once or goes through requestVideo to CC_Interface; the outcome returns as a bool
 * to a callback here, which pays and writes the ad record, or tells the player the video closed
 * early. The gift's id waits in curentIndexGift between request and payout. The end-of-level call
 * shows nothing and only writes a record.
 */
#include "platform/ads_manager.h"

#include <string>

#include "engine/core/log.h"
#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "game/data_manager.h"
#include "game/help_button.h"
#include "game/screen_note.h"
#include "net/log_manager.h"
#include "platform/cc_interface.h"

namespace {
constexpr const char* kRewardedWhere = "rewardads_giftbox";
constexpr const char* kEndOfLevelWhere = "inter_endgame";
constexpr const char* kNoHintTerm = "No hint on this level";

void giveHint() {
    if (HelpButton::instance) HelpButton::instance->HelpFuntion();
    else engine::logWarning("hint asked for, but the game screen has no hint component");
}
}  // namespace

void AdsManager::ShowLongAds() {
    // A video that could pay for nothing is never asked for.
    if (HelpButton::instance && HelpButton::instance->LevelWithoutHint()) {
        ScreenNote::Say(kNoHintTerm);
        return;
    }
    int level = DataManager::currentLevel();
    // Levels 1 to 3 give the hint free of charge; level 4 goes on to the video, and so would a
    // level below 1.
    if (noAdsOn() || (level >= 1 && level <= 3)) {
        giveHint();
        return;
    }
    engine::logInfo("hint on level " + std::to_string(level) + " needs a rewarded video");
    // The lambda captures nothing, so it converts to the plain function pointer requestVideo
    // takes, and no pointer to this component is kept while the video plays.
    requestVideo([](AdsManager& ads, bool complete) { ads.CallbackRewardSuccess(complete); }, level);
}

void AdsManager::CallbackRewardSuccess(bool isComplete) {
    if (!isComplete) return tellClosedEarly();
    giveHint();
    // The level is read again here, so the record carries the level current when the outcome
    // arrives.
    LogManager::LogAds(AdsType::RewardedVideo, kRewardedWhere, DataManager::currentLevel());
}

void AdsManager::ShowAdsForGiftGallery(int id) {
    // Set before either path, because UnlockGift takes no argument and reads the gift from this
    // field.
    curentIndexGift = id;
    if (noAdsOn()) {
        UnlockGift();
        return;
    }
    engine::logInfo("gift " + std::to_string(id) + " asks for a rewarded video");
    requestVideo([](AdsManager& ads, bool complete) { ads.CallbackRewardSuccessUnlockGift(complete); },
                 DataManager::currentLevel());
}

void AdsManager::CallbackRewardSuccessUnlockGift(bool isComplete) {
    if (!isComplete) return tellClosedEarly();
    UnlockGift();
    LogManager::LogAds(AdsType::RewardedVideo, kRewardedWhere, DataManager::currentLevel());
}

void AdsManager::tellClosedEarly() {
    engine::logInfo("rewarded video closed before its end: nothing earned");
    if (earlyCloseNotice) earlyCloseNotice->setActive(true);
}

void AdsManager::requestVideo(void (*outcome)(AdsManager&, bool), int level) {
    if (!CC_Interface::current) {
        engine::logWarning("a rewarded video was asked for, but the game has no platform facade");
        return;
    }
    // The screen may be rebuilt while the video plays: the outcome goes to the live one.
    CC_Interface::current->ShowRewardAds(
        [outcome](bool complete) {
            // With no live AdsManager at that moment the outcome is dropped: no reward and no
            // record.
            if (AdsManager::instance) outcome(*AdsManager::instance, complete);
        },
        kRewardedWhere, level);
}

void AdsManager::UnlockGift() {
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery || !gallery->hasGift(curentIndexGift)) {
        engine::logWarning("gift " + std::to_string(curentIndexGift) + " is not in the catalogue; nothing unlocked");
        return;
    }
    gallery->setGiftStatus(curentIndexGift, GiftStatus::unlocked);
    // The gift is already unlocked here, so without a popup only the display is skipped.
    if (!successUnlockedGiftPopup) return;
    // Collected from its tile: the gallery steps aside for the popup, whose claim brings it back.
    GalleryPopup* screen = gallery->galleryPopup.get();
    // The gallery is hidden only when the popup refers to this same screen; otherwise it stays as
    // it is.
    if (screen && screen->gameObject() && successUnlockedGiftPopup->galleryPopup == screen)
        screen->gameObject()->setActive(false);
    successUnlockedGiftPopup->gameObject()->setActive(true);
    successUnlockedGiftPopup->Displaydata(curentIndexGift);
}

void AdsManager::ShowShortAds() {
    if (noAdsOn()) return;
    LogManager::LogAds(AdsType::Interstitial, kEndOfLevelWhere, DataManager::currentLevel());
}
