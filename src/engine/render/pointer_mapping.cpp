#include "engine/render/pointer_mapping.h"

#include <algorithm>

namespace engine {

Vec2 mouseToPixels(float x, float y, const WindowPixels& size) {
    // Before the window knows its size there is no ratio to apply.
    const float sx = size.windowW > 0 ? static_cast<float>(size.pixelsW) / size.windowW : 1.0f;
    const float sy = size.windowH > 0 ? static_cast<float>(size.pixelsH) / size.windowH : 1.0f;
    return {x * sx, y * sy};
}

Vec2 fingerToPixels(float shareX, float shareY, const WindowPixels& size) {
    // A finger sliding off the edge still reports; it stays on the drawing's border.
    return {std::clamp(shareX, 0.0f, 1.0f) * size.pixelsW, std::clamp(shareY, 0.0f, 1.0f) * size.pixelsH};
}

OneFinger::Use OneFinger::down(std::int64_t finger) {
    if (leading_) return Use::Ignore;
    leading_ = finger;
    return Use::Down;
}

OneFinger::Use OneFinger::move(std::int64_t finger) const { return leading_ == finger ? Use::Move : Use::Ignore; }

OneFinger::Use OneFinger::up(std::int64_t finger) {
    if (leading_ != finger) return Use::Ignore;
    leading_.reset();
    return Use::Up;
}

}  // namespace engine
