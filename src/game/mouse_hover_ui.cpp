#include "game/mouse_hover_ui.h"

#include "engine/core/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"

const int MouseHoverUI::UILayer = engine::ui::kUiLayer;

bool MouseHoverUI::IsPointerOverUIElement() {
    // At a release the rules ask after the click handlers ran; what counts is what the finger lifted from.
    engine::Runtime* rt = engine::Runtime::current();
    if (rt && rt->pointer.releasedThisFrame() && engine::ui::EventSystem::current)
        return engine::ui::EventSystem::current->releaseWasOnLayer(UILayer);
    return IsPointerOverUIElement(GetEventSystemRaycastResults());
}

bool MouseHoverUI::PressBeganOnUIElement() {
    return engine::ui::EventSystem::current && engine::ui::EventSystem::current->pressBeganOnUi();
}

std::vector<engine::ui::Widget*> MouseHoverUI::GetEventSystemRaycastResults() {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt || !engine::ui::EventSystem::current) return {};
    return engine::ui::EventSystem::current->raycastAll(rt->pointer.position());
}

bool MouseHoverUI::IsPointerOverUIElement(const std::vector<engine::ui::Widget*>& hits) {
    for (const engine::ui::Widget* w : hits)
        if (w && w->gameObject() && w->gameObject()->layer() == UILayer) return true;
    return false;
}
