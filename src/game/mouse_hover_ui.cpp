#include "game/mouse_hover_ui.h"

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"

const int MouseHoverUI::UILayer = engine::ui::kUiLayer;

bool MouseHoverUI::IsPointerOverUIElement() {
    // At a release the rules ask after the click handlers ran; what counts is what the finger lifted from.
    // The pointer is the one of the scene the event system lives in.
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    const engine::PointerInput* pointer = events ? engine::serviceFor<engine::PointerInput>(*events) : nullptr;
    if (pointer && pointer->releasedThisFrame()) return events->releaseWasOnLayer(UILayer);
    return IsPointerOverUIElement(GetEventSystemRaycastResults());
}

bool MouseHoverUI::PressBeganOnUIElement() {
    return engine::ui::EventSystem::current && engine::ui::EventSystem::current->pressBeganOnUi();
}

std::vector<engine::ui::Widget*> MouseHoverUI::GetEventSystemRaycastResults() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    const engine::PointerInput* pointer = events ? engine::serviceFor<engine::PointerInput>(*events) : nullptr;
    if (!pointer) return {};
    return events->raycastAll(pointer->position());
}

// Any hit will do, not just the topmost: a widget of another layer in front does not mask one on
// the UI layer.
bool MouseHoverUI::IsPointerOverUIElement(const std::vector<engine::ui::Widget*>& hits) {
    for (const engine::ui::Widget* w : hits)
        if (w && w->gameObject() && w->gameObject()->layer() == UILayer) return true;
    return false;
}
