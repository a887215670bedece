/*
 * Grants or offers the gift that falls due at a multiple of five solved levels and shows its
 * popup. showDueGift turns the level count into a catalogue position, activates the popup, changes
 * the gift's state through setGiftStatus and then fills in the picture; announceGift shows a popup
 * without touching the state. Claiming an offer passes the id stored by Displaydata to the video,
 * while claiming a granted gift opens the gallery.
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
    // ClaimButton hands this id to the video, so Displaydata must run before the player can claim;
    // until then it is 0, the first gift's position.
    currentid = id;
}

void OfferEarnGiftPopup::ClaimButton() {
    if (GiftVideoAds::current) GiftVideoAds::current->ShowAdsForGiftGallery(currentid);
    else engine::logWarning("gift claim: the game screen has no ads component");
    // Closes whether or not there were ads to ask. The gift's state is not changed here, so a
    // waiting gift can still be claimed from its gallery tile.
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
    // Clears the button completely, including listeners added elsewhere, so nothing else should
    // bind to it and expect to survive a hide.
    if (claimButton) claimButton->removeAllListeners();
}

void SuccessEarnGiftPopup::remapReferences(const engine::CloneMap& map) {
    map.remap(mainImage);
    map.remap(claimButton);
    map.remap(galleryPopup);
}

std::optional<int> showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup) {
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery || gallery->giftList.empty()) {
        warnNoGiftCatalogue(levelPlayed);
        return std::nullopt;
    }
    // Zero is also a multiple of five, so it is ruled out separately.
    if (levelPlayed <= 0 || levelPlayed % 5 != 0) return std::nullopt;
    if (levelPlayed == 5) {
        if (successPopup) successPopup->setActive(true);
        // Position 0 is sure to exist, because an empty list has already returned above.
        gallery->setGiftStatus(0, GiftStatus::unlocked);
        if (auto* popup = successPopup ? successPopup->getComponent<SuccessEarnGiftPopup>() : nullptr)
            popup->Displaydata(0);
        return 0;
    }
    const int k = levelPlayed / 5;
    // With 3 gifts, 15 solved levels give k = 3 and position 2, the last one; 20 give k = 4 and
    // nothing is shown.
    if (k > static_cast<int>(gallery->giftList.size())) return std::nullopt;  // every gift has been reached
    if (offerPopup) offerPopup->setActive(true);
    gallery->setGiftStatus(k - 1, GiftStatus::waittounlock);
    if (auto* popup = offerPopup ? offerPopup->getComponent<OfferEarnGiftPopup>() : nullptr) popup->Displaydata(k - 1);
    // Returned even if no popup object was passed: the state was changed all the same, and
    // GalleryInformation uses the position to strike the gift from its queue.
    return k - 1;
}

// Does not look at the gift's state, so the caller must first make sure that it still fits the
// popup, as GalleryInformation::showDueGift does.
void announceGift(int position, engine::GameObject* offerPopup, engine::GameObject* successPopup) {
    if (position == 0) {
        if (successPopup) successPopup->setActive(true);
        if (auto* popup = successPopup ? successPopup->getComponent<SuccessEarnGiftPopup>() : nullptr)
            popup->Displaydata(0);
        return;
    }
    if (offerPopup) offerPopup->setActive(true);
    if (auto* popup = offerPopup ? offerPopup->getComponent<OfferEarnGiftPopup>() : nullptr)
        popup->Displaydata(position);
}
