#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The gift at the end of the progress bar: a press shows what the bar leads to.
class GiftProcessShowButton : public engine::ComponentOf<GiftProcessShowButton> {
public:
    engine::Ref<engine::GameObject> GiftProgessPopup;

    void ShowGiftProgessPopup();
    void remapReferences(const engine::CloneMap& map) override { map.remap(GiftProgessPopup); }
};
