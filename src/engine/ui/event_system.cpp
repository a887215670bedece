/*
 * Finds the widgets under a screen point by walking the object tree, and turns a press and release
 * on the same pressable widget into a click. raycastAll() feeds both the layer questions and
 * selectableAt(). update() takes the frame's snapshot first, then handles the press and then the
 * release, so a tap that begins and ends within one frame still clicks.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/pointer_input.h"
#include "engine/core/world.h"
#include "engine/ui/layers.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

namespace {
struct Hit {
    int depth;
    Widget* widget;
};

// depth is shared by the whole walk and grows by one per active object, so children rank above
// their parent and later siblings above earlier ones. An inactive object ends the walk for its
// whole subtree.
void collect(GameObject& o, Vec3 p, std::vector<Hit>& hits, int& depth) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (w && w->raycastTarget && w->isActiveAndEnabled() && w->contains(p)) hits.push_back({depth, w});
    }
    ++depth;
    for (auto& ch : o.children()) collect(*ch, p, hits, depth);
}

Selectable* selectableOn(GameObject& o) {
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}
}  // namespace

std::vector<Widget*> EventSystem::raycastAll(Vec2 screen) const {
    const Camera* camera = serviceFor<Camera>(*this);
    if (!camera) return {};
    Vec3 p = camera->screenToWorld(screen);
    std::vector<Hit> hits;
    int depth = 0;
    for (GameObject* root : world()->rootObjects()) collect(*root, p, hits, depth);
    // Later in the tree is drawn on top; a higher order is drawn above that.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Order outranks depth: a widget of order 1 at depth 2 comes before one of order 0 at
        // depth 9.
        if (a.widget->order != b.widget->order) return a.widget->order > b.widget->order;
        return a.depth > b.depth;
    });
    std::vector<Widget*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.widget);
    return out;
}

bool EventSystem::anyHitOnLayer(Vec2 screen, int layer) const {
    for (Widget* w : raycastAll(screen))
        if (w->gameObject()->layer() == layer) return true;
    return false;
}

void EventSystem::takeSnapshot(int layer) {
    const PointerInput* pointer = serviceFor<PointerInput>(*this);
    if (!pointer) return;
    const std::uint64_t frame = clock().frameCount() + 1;  // never 0, the value of "none yet"
    // The snapshot holds one layer at a time; asking about a different layer in the same frame
    // takes it anew.
    if (snapshotFrame_ == frame && snapshotLayer_ == layer) return;
    snapshotFrame_ = frame;
    snapshotLayer_ = layer;
    const PointerInput& in = *pointer;
    releaseOnLayer_ = in.releasedThisFrame() && anyHitOnLayer(in.releasePosition(), layer);
    strokeOnLayer_.clear();
    for (Vec2 p : in.strokeThisFrame()) strokeOnLayer_.push_back(anyHitOnLayer(p, layer));
}

bool EventSystem::releaseWasOnLayer(int layer) {
    takeSnapshot(layer);
    return releaseOnLayer_;
}

// The result refers to a member that the next snapshot refills, so copy it to keep it longer.
const std::vector<bool>& EventSystem::strokePointsOnLayer(int layer) {
    takeSnapshot(layer);
    return strokeOnLayer_;
}

Selectable* EventSystem::selectableAt(Vec2 screen) const {
    auto hits = raycastAll(screen);
    if (hits.empty()) return nullptr;
    for (GameObject* o = hits.front()->gameObject(); o; o = o->parent()) {
        // The nearest active pressable widget decides. When it is not interactable the search ends
        // with null, so a disabled button does not pass its press on to a parent.
        if (Selectable* s = selectableOn(*o)) return s->isInteractable() ? s : nullptr;
    }
    return nullptr;
}

void EventSystem::update() {
    const PointerInput* pointer = serviceFor<PointerInput>(*this);
    if (current != this || !pointer) return;
    const PointerInput& in = *pointer;
    takeSnapshot(kUiLayer);
    if (in.pressedThisFrame()) {
        // Where the finger came down, even if it moved on within the frame.
        Vec2 at = in.strokeThisFrame().empty() ? in.position() : in.strokeThisFrame().front();
        Selectable* s = selectableAt(at);
        pressOnUi_ = anyHitOnLayer(at, kUiLayer);
        pressed_ = s;
        selected_ = s ? s->gameObject() : nullptr;
    }
    if (in.releasedThisFrame()) {
        Selectable* s = selectableAt(in.position());
        Selectable* p = pressed_.get();
        // Forgotten before the click runs, so a listener that asks for pressed() finds nothing
        // held. After cancelPress() p is null and the release clicks nothing.
        pressed_ = nullptr;
        if (s && s == p) s->onPointerClick();
    }
}

}  // namespace engine::ui
