/*
 * Converts between screen pixels and world units with one scale for both axes. Both conversions
 * work from the screen's centre, which shows the camera's position, and flip y.
 */
#include "engine/core/camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Camera::scale() const {
    const float byWidth = screenWidth_ / kReferenceWidth, byHeight = screenHeight_ / kReferenceHeight;
    const float fit = std::min(byWidth, byHeight);
    // Besides the unset match, this keeps zero and negative sizes away from the logarithms below.
    if (match_ < 0 || !(byWidth > 0) || !(byHeight > 0)) return fit;
    // Blended in log space, as a canvas scaler does, so a match of 0.5 is the geometric mean.
    const float m = std::min(match_, 1.0f);
    const float blended = std::exp(std::log(byWidth) * (1 - m) + std::log(byHeight) * m);
    return std::min(fit, blended);
}

Vec3 Camera::screenToWorld(Vec2 screen, float depth) const {
    float s = scale();
    // On a 540 x 960 screen the scale is 0.5, so with the camera at x 0, y 0 the pixel (0, 0)
    // becomes (-540, 960).
    float x = (screen.x - screenWidth_ * 0.5f) / s + position_.x;
    float y = (screenHeight_ * 0.5f - screen.y) / s + position_.y;
    return {x, y, position_.z + depth};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    float s = scale();
    return {(world.x - position_.x) * s + screenWidth_ * 0.5f, screenHeight_ * 0.5f - (world.y - position_.y) * s};
}

}  // namespace engine
