#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The primary pointer (first finger or left mouse button), in screen pixels.
// Events are queued by the frontend (SDL in a window, a script in headless runs
// and tests) and applied once at the start of each frame, so a press and a
// release inside one frame are both seen.
class PointerInput {
public:
    void pushDown(Vec2 screen) { events_.push_back({Kind::Down, screen}); }
    void pushMove(Vec2 screen) { events_.push_back({Kind::Move, screen}); }
    void pushUp(Vec2 screen) { events_.push_back({Kind::Up, screen}); }
    // Notches of a mouse wheel: positive away from the player (towards the top of a list).
    void pushWheel(float notches) { pendingWheel_ += notches; }

    void beginFrame();

    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    bool held() const { return held_; }
    Vec2 position() const { return position_; }
    // Where the finger last went up (this frame, when releasedThisFrame()).
    Vec2 releasePosition() const { return releasedAt_; }
    // Every position the pointer passed through this frame while down, in order,
    // starting with where it was at the end of the last frame.
    const std::vector<Vec2>& strokeThisFrame() const { return stroke_; }
    // Indices into strokeThisFrame() where the finger came down again after a lift
    // within the frame: no line joins such a point to the one before it.
    const std::vector<size_t>& strokeBreaks() const { return breaks_; }
    bool startsNewStroke(size_t index) const;
    // The wheel's notches of this frame, at position().
    float wheelThisFrame() const { return wheel_; }

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    std::vector<Event> events_;
    std::vector<Vec2> stroke_;
    std::vector<size_t> breaks_;
    Vec2 position_{};
    Vec2 releasedAt_{};
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    float pendingWheel_ = 0;
    float wheel_ = 0;
};

}  // namespace engine
