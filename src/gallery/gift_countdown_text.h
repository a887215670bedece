#pragma once

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

// The gift progress panel's line of how many solved levels remain to the next gift,
// written each time the panel is shown.
class GiftCountdownText : public engine::ComponentOf<GiftCountdownText> {
public:
    engine::Ref<engine::ui::Text> text;

    // Wins still needed: a gift comes with every fifth solved level.
    static int levelsToNextGift(int levelsSolved);

    void onEnable() override;
    void remapReferences(const engine::CloneMap& map) override { map.remap(text); }
};
