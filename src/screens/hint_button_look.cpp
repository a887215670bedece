/*
 * Fades the listed pictures by asking the help button on every late update and writing alphas only
 * when the answer changes.
 */
#include "screens/hint_button_look.h"

#include "game/help_button.h"

void HintButtonLook::lateUpdate() {
    const bool dim = HelpButton::instance && HelpButton::instance->LevelWithoutHint();
    if (dim == dimmed_) return;
    dimmed_ = dim;
    for (auto& image : images)
        if (image) image->color.a = dim ? dimmedAlpha : 1.0f;
}

void HintButtonLook::remapReferences(const engine::CloneMap& map) { map.remapAll(images); }
