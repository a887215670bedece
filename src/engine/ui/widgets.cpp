/*
 * Holds the behaviour of the basic widgets: hit testing, the slider's bounded value, and the
 * listeners of buttons and toggles. Pointer clicks arrive through onPointerClick(); a button runs
 * its actions, while a toggle flips its state, updates the checkmark and then tells its listeners.
 */
#include "engine/ui/widgets.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine::ui {

bool Widget::contains(Vec3 p) const {
    GameObject* o = gameObject();
    if (!o) return false;
    // The test is done in the object's own space, where the rectangle is centred on the origin;
    // its edges count as inside.
    Vec3 local = o->inverseTransformPoint(p);
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
}

float Slider::value() const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let a NaN through, so it becomes the lower bound.
    if (std::isnan(value_)) return lo;
    float v = std::clamp(value_, lo, hi);
    return wholeNumbers ? std::clamp(std::round(v), std::ceil(lo), std::floor(hi)) : v;
}

float Slider::normalizedValue() const {
    if (!(maxValue != minValue)) return 0;
    // Works for reversed bounds too: from 10 to 0, a value of 8 gives 0.2.
    return (value() - minValue) / (maxValue - minValue);
}

int Button::addListener(std::function<void()> action) {
    int id = nextId_++;
    actions_.emplace_back(id, std::move(action));
    return id;
}

void Button::removeListener(int id) {
    std::erase_if(actions_, [id](auto& a) { return a.first == id; });
}

void Button::click() {
    if (!isInteractable()) return;
    if (clickFeedback) clickFeedback();
    auto actions = actions_;  // an action may change the list
    for (auto& [id, fn] : actions)
        if (fn) fn();
}

void Toggle::setIsOn(bool on) {
    // Setting the state it already has notifies nobody.
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    auto actions = actions_;
    for (auto& [id, fn] : actions)
        if (fn) fn(on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    showCheckmark();
}

void Toggle::showCheckmark() const {
    if (GameObject* c = checkmark.get()) c->setActive(on_);
}

int Toggle::addListener(std::function<void(bool)> action) {
    int id = nextId_++;
    actions_.emplace_back(id, std::move(action));
    return id;
}

void Toggle::removeListener(int id) {
    std::erase_if(actions_, [id](auto& a) { return a.first == id; });
}

void Toggle::onPointerClick() {
    // The interactable check guards pointer clicks alone; code can call setIsOn() on a disabled
    // toggle.
    if (isInteractable()) setIsOn(!on_);
}

}  // namespace engine::ui
