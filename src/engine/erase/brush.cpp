/*
 * Turns pointer positions into stamps on a mask, keeping the last position so that the next move
 * starts where this one ended.
 */
#include "engine/erase/brush.h"

namespace engine {

bool Brush::press(CoverageMask& mask, float x, float y) {
    pressed_ = true;
    lastX_ = x;
    lastY_ = y;
    return mask.stampPoint(x, y, radius_);
}

bool Brush::moveTo(CoverageMask& mask, float x, float y) {
    if (!pressed_) return false;
    const bool changed = mask.stampSegment(lastX_, lastY_, x, y, radius_);
    lastX_ = x;
    lastY_ = y;
    return changed;
}

}  // namespace engine
