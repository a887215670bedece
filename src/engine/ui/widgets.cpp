#include "engine/ui/widgets.h"

#include "engine/core/game_object.h"

namespace engine::ui {

bool Widget::contains(Vec3 p) const {
    GameObject* o = gameObject();
    if (!o) return false;
    Vec3 local = o->inverseTransformPoint(p);
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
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
    if (!interactable || !isActiveAndEnabled()) return;
    auto actions = actions_;  // an action may change the list
    for (auto& [id, fn] : actions) fn();
}

}  // namespace engine::ui
