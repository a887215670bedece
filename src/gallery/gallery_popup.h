#pragma once

#include "engine/core/component.h"
#include "engine/render/picture.h"
#include "engine/ui/widgets.h"

// One tile of the gallery. Its position among its siblings is its gift's
// position in the catalogue.
class GiftDisplay : public engine::ComponentOf<GiftDisplay> {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Image> zoomIconImage;
    engine::Ref<engine::ui::Image> statusIconImage;
    engine::Ref<engine::ui::Image> buttonImage;  // its button sits on the same object
    engine::Ref<engine::ui::Text> buttonText;

    // A tap on the picture: a collected gift opens full screen.
    void ShowPicture();

    // Puts a picture in mainImage; ShowPicture opens what is shown here.
    void showMainPicture(const engine::Picture& picture);
    const engine::Picture& mainPicture() const { return mainPicture_; }
    engine::ui::Button* button() const;

    void remapReferences(const engine::CloneMap& map) override;

private:
    engine::Picture mainPicture_;
};

// The gallery screen: draws every tile from the gift states.
class GalleryPopup : public engine::ComponentOf<GalleryPopup> {
public:
    engine::Picture lockedImageSprite;
    engine::Picture lockIcon;
    engine::Picture adsIcon;
    engine::Picture buttonBackGroundLocked;
    engine::Picture buttonBackGroundUnlocked;
    engine::Picture buttonBackGroundWaitToUnlock;

    // Every tile again, captions in the current language; each button's action
    // is replaced, never added to.
    void DisplayGift();
};
