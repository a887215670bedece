#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

EventSystem* EventSystem::current = nullptr;

namespace {
void collect(GameObject& o, Vec3 p, std::vector<std::pair<int, Widget*>>& hits, int& depth) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (w && w->isActiveAndEnabled() && w->raycastTarget && w->contains(p)) hits.emplace_back(depth, w);
    }
    ++depth;
    for (auto& ch : o.children()) collect(*ch, p, hits, depth);
}
}  // namespace

std::vector<Widget*> EventSystem::raycastAll(Vec2 screen) const {
    Runtime* rt = Runtime::current();
    Vec3 p = rt->camera.screenToWorld(screen);
    std::vector<std::pair<int, Widget*>> hits;
    int depth = 0;
    for (GameObject* root : rt->world.rootObjects()) collect(*root, p, hits, depth);
    // Later in the tree is drawn on top; a higher order is drawn above that.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) {
        if (a.second->order != b.second->order) return a.second->order > b.second->order;
        return a.first > b.first;
    });
    std::vector<Widget*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

void EventSystem::awake() {
    if (current) {
        world()->destroy(gameObject());
        return;
    }
    current = this;
}

void EventSystem::onDestroy() {
    if (current == this) current = nullptr;
}

void EventSystem::update() {
    Runtime* rt = Runtime::current();
    const PointerInput& in = rt->pointer;
    // Only the topmost widget counts: it blocks the ones under it.
    auto topButton = [&]() -> Button* {
        auto hits = raycastAll(in.position());
        if (hits.empty()) return nullptr;
        Button* b = hits.front()->gameObject()->getComponent<Button>();
        return b && b->interactable ? b : nullptr;
    };
    if (in.pressedThisFrame()) {
        Button* b = topButton();
        pressed_ = b;
        selected_ = b ? b->gameObject() : nullptr;
    }
    if (in.releasedThisFrame()) {
        Button* b = topButton();
        Button* p = pressed_.get();
        pressed_ = nullptr;
        if (b && b == p) b->click();
    }
}

}  // namespace engine::ui
