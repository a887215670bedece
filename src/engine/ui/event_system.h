#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/single_instance.h"

namespace engine::ui {

class Widget;
class Selectable;

// Which UI widgets are under the pointer, the current selection, and presses:
// a widget is clicked when the pointer is pressed and released on it. A press
// goes to the topmost widget hit and from there to the nearest pressable
// widget up its tree, so an icon on a button presses the button.
class EventSystem : public SingleInstance<EventSystem, Newcomer::removesItsObject> {
public:
    static constexpr InstanceSlot<EventSystem>& current = slot;

    // Every raycast-target widget under the screen point, topmost first.
    std::vector<Widget*> raycastAll(Vec2 screen) const;
    // Whether any widget under the screen point sits on the given layer.
    bool anyHitOnLayer(Vec2 screen, int layer) const;
    // What lay under this frame's pointer before any click handler of the frame ran, so
    // that a widget hiding itself when clicked still counts as having been under the finger.
    // Whether a widget on the layer was under the point where the finger went up.
    bool releaseWasOnLayer(int layer);
    // For each point of the frame's stroke, whether a widget on the layer was under it.
    const std::vector<bool>& strokePointsOnLayer(int layer);

    // The pressable widget a press at the screen point goes to; null when the
    // topmost hit has none or it is not interactable.
    Selectable* selectableAt(Vec2 screen) const;

    // The object last pressed on (a button, toggle or input field); null after a press on nothing.
    GameObject* currentSelected() const { return selected_.get(); }
    void setSelected(GameObject* object) { selected_ = object; }
    // The pressable widget held down right now (pressed and not yet released).
    Selectable* pressed() const { return pressed_.get(); }
    // Forgets the press held now, so its release clicks nothing (a drag that became a scroll).
    void cancelPress() { pressed_ = nullptr; }
    // Whether the finger of the latest press came down on a widget of the UI layer; stays
    // so until the next press, so the release of that press can still ask.
    bool pressBeganOnUi() const { return pressOnUi_; }

    void update() override;

private:
    // Taken at the first question of a frame, at the latest before the clicks.
    void takeSnapshot(int layer);

    Ref<Selectable> pressed_;
    std::uint64_t snapshotFrame_ = 0;
    int snapshotLayer_ = -1;
    bool releaseOnLayer_ = false;
    bool pressOnUi_ = false;
    std::vector<bool> strokeOnLayer_;
    Ref<GameObject> selected_;
};

}  // namespace engine::ui
