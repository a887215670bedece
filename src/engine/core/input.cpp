/*
 * Replays the pointer events queued since the last frame, in order, into this frame's press and
 * release flags and its stroke.
 */
#include "engine/core/input.h"

namespace engine {

void PointerInput::beginFrame() {
    pressed_ = released_ = false;
    stroke_.clear();
    // A pointer still down from the last frame begins the stroke where it stood, so the first move
    // joins on.
    if (held_) stroke_.push_back(position_);
    for (const Event& e : events_) {
        position_ = e.position;
        switch (e.kind) {
            case Kind::Down:
                if (!held_) pressed_ = true;
                held_ = true;
                stroke_.push_back(e.position);
                break;
            case Kind::Move:
                if (held_) stroke_.push_back(e.position);
                break;
            case Kind::Up:
                if (held_) {
                    released_ = true;
                    stroke_.push_back(e.position);
                }
                held_ = false;
                break;
        }
    }
    events_.clear();
}

}  // namespace engine
