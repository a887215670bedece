#pragma once

#include "engine/erase/coverage_mask.h"

namespace engine {

// A round brush following one pointer. Each move sweeps the brush from the last position
// to the new one, so a fast finger leaves a continuous trail rather than separate dots.
class Brush {
public:
    explicit Brush(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    // Starts a stroke with one round stamp. Returns true when the mask changed.
    bool press(CoverageMask& mask, float x, float y);
    // Continues the stroke; without a press it does nothing.
    bool moveTo(CoverageMask& mask, float x, float y);
    void release() { pressed_ = false; }
    bool isPressed() const { return pressed_; }

private:
    float radius_;
    bool pressed_ = false;
    float lastX_ = 0;
    float lastY_ = 0;
};

}  // namespace engine
