#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace engine::tween {

struct Timing {
    float duration = 0.3f;  // seconds
    float delay = 0;        // seconds before it starts moving
    Ease ease = kDefaultEase;
};

// The running tweens of one object, advanced by the frame clock in update().
// It lives on the object it animates, so its tweens end with the object and
// pause while it is hidden. Each tween reads its start value when its delay is
// over; a new tween of the same property replaces the one running.
class Tweener : public ComponentOf<Tweener> {
public:
    // The property a tween drives: which value of which component (or the transform).
    struct Key {
        const void* target = nullptr;
        int property = 0;
        bool operator==(const Key&) const = default;
    };

    // start: reads the current value when the tween begins; apply: writes the
    // value at eased fraction e (0..1) from that start.
    void add(Key key, Timing timing, std::function<std::function<void(float)>()> start);
    void stop(Key key);
    void clear() { tweens_.clear(); }
    bool running(Key key) const;
    size_t count() const { return tweens_.size(); }

    void update() override;
    // A copy of an object starts with none running.
    Tweener(const Tweener&) : ComponentOf() {}
    Tweener() = default;

private:
    struct Running {
        Key key;
        Timing timing;
        std::function<std::function<void(float)>()> start;
        std::function<void(float)> apply;  // set once the delay is over
        double elapsed = 0;
        uint64_t addedInFrame = 0;
    };
    std::vector<Running> tweens_;
};

// The object's local scale from its value now to `to`.
void scaleTo(GameObject& object, Vec3 to, Timing timing);
// A picture's or text's colour from its value now to `to`.
void colorTo(ui::Image& image, Color to, Timing timing);
void colorTo(ui::Text& text, Color to, Timing timing);
void colorTo(Sprite& sprite, Color to, Timing timing);
// Ends every tween of the object where it stands.
void stopAll(GameObject& object);
// Whether any tween of the object is still to finish.
bool isTweening(const GameObject& object);

}  // namespace engine::tween
