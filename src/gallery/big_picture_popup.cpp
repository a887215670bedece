/*
 * Opens and closes a full-screen picture built from three widgets, any of which may be unset.
 * Opening activates them first, then puts each in its start state and launches its tween, so a
 * reopened popup does not begin from the colour and scale left by the last showing. Closing only
 * deactivates them.
 */
#include "gallery/big_picture_popup.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace tween = engine::tween;

namespace {
void show(engine::Component* c, bool shown) {
    if (c && c->gameObject()) c->gameObject()->setActive(shown);
}
}  // namespace

void BigPicturePopup::ShowBigPicture(const engine::Picture& picture) {
    show(background.get(), true);
    show(mainImage.get(), true);
    show(closeButton.get(), true);
    if (background) {
        // Fully transparent start; with the default end colour the backdrop reaches alpha 0.9
        // after half a second.
        background->color = {0, 0, 0, 0};
        tween::colorTo(*background, endBackgroundColor, {.duration = 0.5f});
    }
    if (mainImage) {
        engine::GameObject* o = mainImage->gameObject();
        o->setLocalScale({0, 0, 0});
        mainImage->sprite = picture.path;
        mainImage->size = picture.nativeSize;
        tween::scaleTo(*o, {1, 1, 1}, {.duration = 1.0f, .ease = tween::Ease::InOutCubic});
    }
    if (closeButton) {
        engine::GameObject* o = closeButton->gameObject();
        o->setLocalScale({0, 0, 0});
        // With the delay the button grows from 0.5 s to 1.5 s, ending half a second after the
        // picture.
        tween::scaleTo(*o, {1, 1, 1}, {.duration = 1.0f, .delay = 0.5f, .ease = tween::Ease::InOutCubic});
    }
}

void BigPicturePopup::HideBigPicture() {
    show(background.get(), false);
    show(mainImage.get(), false);
    show(closeButton.get(), false);
}

void BigPicturePopup::remapReferences(const engine::CloneMap& map) {
    map.remap(background);
    map.remap(mainImage);
    map.remap(closeButton);
}
