#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class Widget;
class Button;

// Which UI widgets are under the pointer, and button presses: a button is
// clicked when the pointer is pressed and released on it.
class EventSystem : public ComponentOf<EventSystem> {
public:
    static EventSystem* current;

    // Every raycast-target widget under the screen point, topmost first.
    std::vector<Widget*> raycastAll(Vec2 screen) const;
    GameObject* currentSelected() const { return selected_.get(); }

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    Ref<Button> pressed_;
    Ref<GameObject> selected_;
};

}  // namespace engine::ui
