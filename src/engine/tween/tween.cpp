/*
 * Animates an object's scale, or the colour of a widget or sprite on it, over time. The free
 * functions find or add the object's Tweener and hand it a key, a timing and a start function.
 * update() then advances the entries by the clock's frame time, calls start once the delay is
 * over, and feeds eased fractions to the function that start returned.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"

namespace engine::tween {

namespace {
enum Property { kScale = 1, kColor = 2 };

Tweener& tweenerOf(GameObject& object) {
    if (auto* t = object.getComponent<Tweener>()) return *t;
    return *object.addComponent<Tweener>();
}

template <class Widget>
void colorOf(Widget& w, Color to, Timing timing) {
    GameObject* o = w.gameObject();
    if (!o) return;
    Ref<Widget> ref(&w);
    // The widget's address is part of the key, so two widgets on one object can change colour at
    // the same time.
    tweenerOf(*o).add({&w, kColor}, timing, [ref, to]() -> std::function<void(float)> {
        const Color from = ref ? ref->color : to;
        return [ref, from, to](float e) {
            if (ref) ref->color = Color::lerp(from, to, e);
        };
    });
}
}  // namespace

void Tweener::add(Key key, Timing timing, std::function<std::function<void(float)>()> start) {
    // Removing the old entry first keeps at most one tween per key in the list.
    stop(key);
    Running r;
    r.key = key;
    r.timing = timing;
    r.start = std::move(start);
    // The frame that adds it does not move it: it starts with the next frame's step.
    r.addedInFrame = world() ? clock().frameCount() : 0;
    tweens_.push_back(std::move(r));
}

void Tweener::stop(Key key) {
    std::erase_if(tweens_, [&](const Running& r) { return r.key == key; });
}

bool Tweener::running(Key key) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Running& r) { return r.key == key; });
}

void Tweener::update() {
    const uint64_t frame = clock().frameCount();
    const double dt = clock().deltaTime();
    // An apply may add or stop tweens of this object: work on what was there.
    std::vector<Running> now = std::move(tweens_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that it now collects
    // just what the calls below add.
    tweens_.clear();
    std::vector<Running> keep;
    for (Running& r : now) {
        if (r.addedInFrame != frame) r.elapsed += dt;
        // Time past the delay counts as movement: with delay 0.1, duration 0.3 and elapsed 0.25,
        // moving is 0.15 and t is 0.5, which OutQuad eases to 0.75.
        const double moving = r.elapsed - r.timing.delay;
        if (moving < 0) {
            keep.push_back(std::move(r));
            continue;
        }
        if (!r.apply) r.apply = r.start();
        // A duration of 0 goes straight to the end value, without dividing by zero.
        const float t = r.timing.duration > 0 ? static_cast<float>(moving / r.timing.duration) : 1.0f;
        r.apply(ease(r.timing.ease, t));
        // At t >= 1 the call above has already written the end value, because ease() clamps t, so
        // the entry can go.
        if (t < 1) keep.push_back(std::move(r));
    }
    // Tweens added by an apply replace older ones of the same property.
    std::vector<Running> added = std::move(tweens_);
    tweens_.clear();
    for (Running& r : keep) {
        const Key k = r.key;
        if (std::none_of(added.begin(), added.end(), [&](const Running& a) { return a.key == k; }))
            tweens_.push_back(std::move(r));
    }
    for (Running& r : added) tweens_.push_back(std::move(r));
}

void scaleTo(GameObject& object, Vec3 to, Timing timing) {
    Ref<GameObject> ref(&object);
    tweenerOf(object).add({&object, kScale}, timing, [ref, to]() -> std::function<void(float)> {
        // Read here and not in scaleTo(), so that changes made during the delay count as the
        // starting point.
        const Vec3 from = ref ? ref->localScale() : to;
        return [ref, from, to](float e) {
            if (ref) ref->setLocalScale(from + (to - from) * e);
        };
    });
}

void colorTo(ui::Image& image, Color to, Timing timing) { colorOf(image, to, timing); }
void colorTo(ui::Text& text, Color to, Timing timing) { colorOf(text, to, timing); }
void colorTo(Sprite& sprite, Color to, Timing timing) { colorOf(sprite, to, timing); }

void stopAll(GameObject& object) {
    if (auto* t = object.getComponent<Tweener>()) t->clear();
}

bool isTweening(const GameObject& object) {
    auto* t = object.getComponent<Tweener>();
    return t && t->count() > 0;
}

}  // namespace engine::tween
