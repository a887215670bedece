#pragma once

#include "engine/core/single_instance.h"
#include "engine/render/picture.h"
#include "engine/ui/widgets.h"

// A collected gift's picture over the whole screen: the backdrop fades in,
// the picture grows, and the close button grows after it.
class BigPicturePopup : public engine::SingleInstance<BigPicturePopup, engine::Newcomer::replaces> {
public:
    static constexpr engine::InstanceSlot<BigPicturePopup>& instance = slot;

    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Button> closeButton;  // bound to HideBigPicture
    engine::Color endBackgroundColor{0.08f, 0.06f, 0.16f, 0.9f};

    void ShowBigPicture(const engine::Picture& picture);
    void HideBigPicture();

    void remapReferences(const engine::CloneMap& map) override;
};
