#include "engine/core/camera.h"

#include <algorithm>

namespace engine {

float Camera::scale() const {
    return std::min(screenWidth_ / kReferenceWidth, screenHeight_ / kReferenceHeight);
}

Vec3 Camera::screenToWorld(Vec2 screen, float depth) const {
    float s = scale();
    float x = (screen.x - screenWidth_ * 0.5f) / s + position_.x;
    float y = (screenHeight_ * 0.5f - screen.y) / s + position_.y;
    return {x, y, position_.z + depth};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    float s = scale();
    return {(world.x - position_.x) * s + screenWidth_ * 0.5f, screenHeight_ * 0.5f - (world.y - position_.y) * s};
}

}  // namespace engine
