#include "gallery/gift_offer.h"

#include "engine/core/log.h"
#include "platform/ads_manager.h"

void OfferEarnGiftPopup::Displaydata(int id) { currentid = id; }

void OfferEarnGiftPopup::ClaimButton() {
    if (AdsManager::instance)
        AdsManager::instance->ShowAdsForGiftGallery(currentid);
    else
        engine::logWarning("gift claim: the game screen has no ads component");
    gameObject()->setActive(false);
}

void SuccessEarnGiftPopup::Displaydata(int) {}

void SuccessEarnGiftPopup::ClaimButton() {
    if (galleryPopup) galleryPopup->setActive(true);
    gameObject()->setActive(false);
}

void SuccessEarnGiftPopup::onEnable() {
    // Bound while shown only, so that showing the popup again binds the claim once.
    if (claimButton) claimButton->addListener([this] { ClaimButton(); });
}

void SuccessEarnGiftPopup::onDisable() {
    if (claimButton) claimButton->removeAllListeners();
}

void showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup, int giftCount) {
    if (levelPlayed <= 0 || levelPlayed % 5 != 0) return;
    if (giftCount < 1) {
        engine::logWarning("a gift is due after " + std::to_string(levelPlayed) +
                           " solved levels, but the gallery has no gifts");
        return;
    }
    if (levelPlayed == 5) {
        if (!successPopup) return;
        successPopup->setActive(true);
        if (auto* popup = successPopup->getComponent<SuccessEarnGiftPopup>()) popup->Displaydata(0);
        return;
    }
    const int k = levelPlayed / 5;
    if (k > giftCount || !offerPopup) return;  // every gift has been reached
    offerPopup->setActive(true);
    if (auto* popup = offerPopup->getComponent<OfferEarnGiftPopup>()) popup->Displaydata(k - 1);
}
