/*
 * Turns the events and wheel notches queued since the last frame into the state that is read
 * during this one. The held flag and the position carry over between frames; the rest is rebuilt,
 * except the release position, which stays until the next lift.
 */
#include "engine/core/pointer_input.h"

namespace engine {

void PointerInput::beginFrame() {
    pressed_ = released_ = false;
    wheel_ = pendingWheel_;
    pendingWheel_ = 0;
    stroke_.clear();
    breaks_.clear();
    if (held_) stroke_.push_back(position_);
    for (const Event& e : events_) {
        position_ = e.position;
        switch (e.kind) {
            case Kind::Down:
                if (!held_) {
                    pressed_ = true;
                    // The size is the index the new point is about to get: held at A, up at B,
                    // down at C gives the stroke A, B, C and the break 2.
                    if (!stroke_.empty()) breaks_.push_back(stroke_.size());  // a second tap
                }
                held_ = true;
                stroke_.push_back(e.position);
                break;
            case Kind::Move:
                if (held_) stroke_.push_back(e.position);
                break;
            case Kind::Up:
                if (held_) {
                    released_ = true;
                    releasedAt_ = e.position;
                    stroke_.push_back(e.position);
                }
                held_ = false;
                break;
        }
    }
    events_.clear();
}

bool PointerInput::startsNewStroke(size_t index) const {
    return std::find(breaks_.begin(), breaks_.end(), index) != breaks_.end();
}

}  // namespace engine
