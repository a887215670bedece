/*
 * Stateless queries that turn an object's place in the tree, its pose and its box into drawing
 * decisions: greyed or not, how large the text, where it goes.
 */
#include "engine/render/widget_state.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.h"

namespace engine {

bool underDisabledButton(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* s = dynamic_cast<ui::Selectable*>(c.get()); s && s->isActiveAndEnabled() && !s->interactable)
                return true;
    return false;
}

bool isButton(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<ui::Selectable*>(c.get())) return true;
    return false;
}

int textPixelSize(float fontSize, const Pose& pose) {
    return std::max(kSmallestTextPx, static_cast<int>(std::lround(fontSize * pose.verticalZoom())));
}

SDL_FRect fittedTextRect(float w, float h, const SDL_FRect& box, TextBoxAlign align, bool wrap) {
    // Capped at 1, so short text is never enlarged. A 200x20 text in a 100x30 box gives 0.5: it is
    // drawn 100x10, 10 below the box's top.
    const float fit = std::min({1.0f, w > 0 ? box.w / w : 1.0f, h > 0 && wrap ? box.h / h : 1.0f});
    w *= fit;
    h *= fit;
    float x = box.x + (box.w - w) * 0.5f;
    if (align == TextBoxAlign::Left) x = box.x;
    if (align == TextBoxAlign::Right) x = box.x + box.w - w;
    return SDL_FRect{x, box.y + (box.h - h) * 0.5f, w, h};
}

}  // namespace engine
