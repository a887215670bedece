/*
 * Answers questions about a widget's state and text size, looking up the parent chain for a
 * disabled selectable.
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
    // Unlike above, a selectable that is switched off counts here too.
    for (auto& c : o.components())
        if (dynamic_cast<ui::Selectable*>(c.get())) return true;
    return false;
}

int textPixelSize(float fontSize, const Pose& pose) {
    // Size 24 at zoom 0.1 rounds to 2 and is raised to 6.
    return std::max(kSmallestTextPx, static_cast<int>(std::lround(fontSize * pose.verticalZoom())));
}

}  // namespace engine
