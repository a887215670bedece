/*
 * Hands out the gift that a finished level has reached and runs the two popups that present it.
 * showDueGift activates a popup, changes the gift's state through the catalogue, which also saves
 * and redraws, and then gives the popup the gift's position. The offer popup passes that position
 * on to the ads when claimed; the success popup leads to the gallery.
 */
#include "gallery/gift_offer.h"

#include "engine/core/log.h"
#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_video_ads.h"
#include "game/end_of_level_services.h"

namespace {
// Gift id's picture in the image; a position outside the catalogue leaves it as it is.
void showGiftPicture(engine::ui::Image* image, int id) {
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!image || !gallery) return;
    if (!gallery->hasGift(id)) {
        engine::logWarning("gift popup: gift " + std::to_string(id) + " is not in the catalogue");
        return;
    }
    image->sprite = gallery->giftList[static_cast<size_t>(id)].imageSprite.path;
}
}  // namespace

void OfferEarnGiftPopup::Displaydata(int id) {
    showGiftPicture(mainImage.get(), id);
    // Stored even if the picture could not be set; ClaimButton hands this position to the ads.
    currentid = id;
}

// The gift's state is not changed here. The popup closes whether or not ads are present, and a
// gift left waiting can still be claimed from its gallery tile.
void OfferEarnGiftPopup::ClaimButton() {
    if (GiftVideoAds::current) GiftVideoAds::current->ShowAdsForGiftGallery(currentid);
    else engine::logWarning("gift claim: the game screen has no ads component");
    gameObject()->setActive(false);
}

void OfferEarnGiftPopup::remapReferences(const engine::CloneMap& map) {
    map.remap(mainImage);
    map.remap(claimButton);
}

void SuccessEarnGiftPopup::Displaydata(int id) { showGiftPicture(mainImage.get(), id); }

void SuccessEarnGiftPopup::ClaimButton() {
    if (galleryPopup && galleryPopup->gameObject()) galleryPopup->gameObject()->setActive(true);
    gameObject()->setActive(false);
}

void SuccessEarnGiftPopup::onEnable() {
    // Bound while shown only, so that showing the popup again binds the claim once.
    if (claimButton) claimButton->addListener([this] { ClaimButton(); });
}

void SuccessEarnGiftPopup::onDisable() {
    // Removes all listeners of the button, not only the one from onEnable, so an action bound
    // elsewhere is lost when the popup hides.
    if (claimButton) claimButton->removeAllListeners();
}

void SuccessEarnGiftPopup::remapReferences(const engine::CloneMap& map) {
    map.remap(mainImage);
    map.remap(claimButton);
    map.remap(galleryPopup);
}

void showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup) {
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery || gallery->giftList.empty()) {
        warnNoGiftCatalogue(levelPlayed);
        return;
    }
    // The first gift skips the waiting state: level 5 unlocks position 0 directly, with no video.
    if (levelPlayed == 5) {
        if (successPopup) successPopup->setActive(true);
        gallery->setGiftStatus(0, GiftStatus::unlocked);
        if (auto* popup = successPopup ? successPopup->getComponent<SuccessEarnGiftPopup>() : nullptr)
            popup->Displaydata(0);
        return;
    }
    // Example: 10 levels played give k = 2, so position 1 is offered. With 4 gifts, 20 offers the
    // last one, position 3, and 25 gives k = 5 and returns.
    const int k = levelPlayed / 5;
    if (k < 1 || k > static_cast<int>(gallery->giftList.size())) return;  // every gift has been reached
    if (offerPopup) offerPopup->setActive(true);
    // The state is saved even when there is no popup to show, so the gift still appears as waiting
    // in the gallery.
    gallery->setGiftStatus(k - 1, GiftStatus::waittounlock);
    if (auto* popup = offerPopup ? offerPopup->getComponent<OfferEarnGiftPopup>() : nullptr) popup->Displaydata(k - 1);
}
