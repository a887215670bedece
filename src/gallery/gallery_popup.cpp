/*
 * Draws the gallery tiles from the gift states and decides what a tap on each one does.
 * DisplayGift walks the catalogue and, for each gift with a tile and a known state, sets the
 * pictures, caption, button action and zoom icon. A waiting gift's button asks for the video by
 * position, a collected gift's button opens the full-screen picture, and a locked gift's button is
 * left without an action. ShowPicture is a second way to the full screen: it finds the gift from
 * the tile's place among its siblings and checks the state again.
 */
#include "gallery/gallery_popup.h"

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "gallery/big_picture_popup.h"
#include "gallery/gallery_information.h"
#include "gallery/gift_video_ads.h"
#include "game/data_manager.h"

namespace ui = engine::ui;

namespace {
// Without a localization the term itself serves as the caption, so the terms have to be readable
// English.
std::string translated(const engine::Localization* localization, const char* term) {
    return localization ? localization->translate(term) : std::string(term);
}

// A right-to-left text comes in display order, so the number that ends the sentence goes on
// its left, as the level label has it.
std::string withNumber(const engine::Localization* localization, const std::string& words, const std::string& number) {
    const bool rightToLeft = localization && engine::Localization::isRightToLeft(localization->currentLanguage());
    return rightToLeft ? number + " " + words : words + " " + number;
}

// The level a locked tile announces: moves with the shown level numbers after a level jump.
int32_t announcedLevel(int levelUnlock, int currentLevel, int levelPlayed) {
    // In step, the current level is one ahead of the solved count: unlock 10, level 8, 7 solved
    // gives 10 + 8 - 7 - 1 = 10. After a jump to level 20 with 7 still solved it gives 22. The sum
    // is done in 64 bits so that it cannot overflow on the way.
    const int64_t n = static_cast<int64_t>(levelUnlock) + currentLevel - levelPlayed - 1;
    return static_cast<int32_t>(static_cast<uint32_t>(n));  // wraps as 32-bit arithmetic does
}

// The size is touched only on request: the status icons take their picture's own size, while the
// main picture and the button background keep the size they have.
void setPicture(ui::Image* image, const engine::Picture& picture, bool nativeSize) {
    if (!image) return;
    image->sprite = picture.path;
    if (nativeSize) image->size = picture.nativeSize;
}
}  // namespace

void GiftDisplay::showMainPicture(const engine::Picture& picture) {
    // The whole picture is kept because the image widget receives only its path, and ShowPicture
    // needs the full value later.
    mainPicture_ = picture;
    setPicture(mainImage.get(), picture, false);
}

ui::Button* GiftDisplay::button() const {
    // Null when the image, its object or the button component is missing, so callers must check
    // the result.
    return buttonImage && buttonImage->gameObject() ? buttonImage->gameObject()->getComponent<ui::Button>() : nullptr;
}

void GiftDisplay::ShowPicture() {
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery || !gameObject()) return;
    // This relies on the tiles standing in catalogue order; a tile out of place would be judged by
    // another gift's state.
    const int p = gameObject()->siblingIndex();
    // The state has to be checked here because a waiting tile already shows the real gift picture,
    // which must not open before it is collected.
    if (!gallery->hasGift(p) || gallery->giftList[static_cast<size_t>(p)].giftStatus != GiftStatus::unlocked) return;
    if (BigPicturePopup::instance) BigPicturePopup::instance->ShowBigPicture(mainPicture_);
}

void GiftDisplay::remapReferences(const engine::CloneMap& map) {
    map.remap(mainImage);
    map.remap(zoomIconImage);
    map.remap(statusIconImage);
    map.remap(buttonImage);
    map.remap(buttonText);
}

void GalleryPopup::DisplayGift() {
    const engine::Localization* localization = engine::serviceFor<engine::Localization>(*this);
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery) return;
    // Read once: each read goes to the store.
    const int currentLevel = DataManager::currentLevel();
    const int levelPlayed = DataManager::levelPlayed();
    for (size_t i = 0; i < gallery->giftList.size(); ++i) {
        const Gift& gift = gallery->giftList[i];
        GiftDisplay* tile = gift.giftDisplay.get();
        // A skipped tile keeps its former look and its former button action, since nothing has
        // been cleared yet.
        if (!tile || !isKnownGiftStatus(gift.giftStatus)) continue;
        ui::Button* button = tile->button();
        // Cleared ahead of the switch so that the locked case, which adds no listener, ends with a
        // button that does nothing.
        if (button) button->removeAllListeners();
        const int position = static_cast<int>(i);
        switch (gift.giftStatus) {
            case GiftStatus::locked:
                tile->showMainPicture(lockedImageSprite);
                setPicture(tile->statusIconImage.get(), lockIcon, true);
                setPicture(tile->buttonImage.get(), buttonBackGroundLocked, false);
                if (tile->buttonText)
                    tile->buttonText->text =
                        withNumber(localization, translated(localization, "Unlock At Level"),
                                   std::to_string(announcedLevel(gift.levelUnlock, currentLevel, levelPlayed)));
                break;
            case GiftStatus::waittounlock:
                tile->showMainPicture(gift.imageSprite);
                setPicture(tile->statusIconImage.get(), adsIcon, true);
                setPicture(tile->buttonImage.get(), buttonBackGroundWaitToUnlock, false);
                if (tile->buttonText) tile->buttonText->text = translated(localization, "Watch To Unlock");
                if (button)
                    button->addListener([position] {
                        if (GiftVideoAds::current) GiftVideoAds::current->ShowAdsForGiftGallery(position);
                        else engine::logWarning("gift tile: the game screen has no ads component");
                    });
                break;
            case GiftStatus::unlocked: {
                tile->showMainPicture(gift.imageSprite);
                // An alpha of 0 hides the icon without changing its sprite or size.
                if (tile->statusIconImage) tile->statusIconImage->color = {0, 0, 0, 0};
                setPicture(tile->buttonImage.get(), buttonBackGroundUnlocked, false);
                if (tile->buttonText) tile->buttonText->text = translated(localization, "Collected");
                // The listener needs a copy of its own, because gift is a reference into giftList
                // and may not outlive this drawing.
                const engine::Picture picture = gift.imageSprite;
                if (button)
                    button->addListener([picture] {
                        if (BigPicturePopup::instance) BigPicturePopup::instance->ShowBigPicture(picture);
                    });
                break;
            }
        }
        if (tile->zoomIconImage && tile->zoomIconImage->gameObject())
            tile->zoomIconImage->gameObject()->setActive(gift.giftStatus == GiftStatus::unlocked);
    }
}
