#include "platform/ads_manager.h"

#include <string>

#include "engine/core/log.h"
#include "game/data_manager.h"
#include "gallery/gift_offer.h"
#include "game/help_button.h"
#include "net/log_manager.h"

AdsManager* AdsManager::instance = nullptr;

namespace {
constexpr const char* kRewardedWhere = "rewardads_giftbox";
constexpr const char* kEndOfLevelWhere = "inter_endgame";

void giveHint() {
    if (HelpButton::instance)
        HelpButton::instance->HelpFuntion();
    else
        engine::logWarning("hint asked for, but the game screen has no hint component");
}
}  // namespace

void AdsManager::awake() {
    // A later instance replaces an earlier one.
    instance = this;
}

void AdsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsManager::ShowLongAds() {
    int level = DataManager::currentLevel();
    if (noAdsOn() || (level >= 1 && level <= 3)) {
        giveHint();
        return;
    }
    engine::logInfo("hint on level " + std::to_string(level) +
                    " needs a rewarded video, and rewarded videos are not available yet: no hint given");
}

void AdsManager::CallbackRewardSuccess(bool isComplete) {
    if (!isComplete) return;
    giveHint();
    LogManager::LogAds(AdsType::RewardedVideo, kRewardedWhere, DataManager::currentLevel());
}

void AdsManager::ShowAdsForGiftGallery(int id) {
    curentIndexGift = id;
    if (noAdsOn()) {
        UnlockGift();
        return;
    }
    engine::logInfo("gift " + std::to_string(id) +
                    " asks for a rewarded video, and rewarded videos are not available yet: the gift stays waiting");
}

void AdsManager::CallbackRewardSuccessUnlockGift(bool isComplete) {
    if (!isComplete) return;
    UnlockGift();
    LogManager::LogAds(AdsType::RewardedVideo, kRewardedWhere, DataManager::currentLevel());
}

void AdsManager::UnlockGift() {
    // The gift states are not kept yet: the collected gift only shows its popup.
    if (curentIndexGift < 0) {
        engine::logWarning("gift " + std::to_string(curentIndexGift) + " is not in the catalogue; nothing unlocked");
        return;
    }
    if (!successUnlockedGiftPopup) return;
    successUnlockedGiftPopup->gameObject()->setActive(true);
    successUnlockedGiftPopup->Displaydata(curentIndexGift);
}

void AdsManager::ShowShortAds() {
    if (noAdsOn()) return;
    LogManager::LogAds(AdsType::Interstitial, kEndOfLevelWhere, DataManager::currentLevel());
}
