#pragma once

#include <vector>

#include "engine/ui/widgets.h"

// Whether the pointer is over a UI element, for the rules and the game screen.
class MouseHoverUI {
public:
    // The engine's layer number of the layer named "UI".
    static const int UILayer;

    static bool IsPointerOverUIElement();
    // Whether the press now held, or just released, began on a UI element: a press on a
    // button is no attempt at the picture.
    static bool PressBeganOnUIElement();
    // Every UI widget at the pointer, topmost first; empty without an event system.
    static std::vector<engine::ui::Widget*> GetEventSystemRaycastResults();
    static bool IsPointerOverUIElement(const std::vector<engine::ui::Widget*>& hits);
};
