#pragma once

#include "engine/core/math.h"

namespace engine {

// The main camera: an orthographic view of the portrait reference area
// (world units = reference pixels, origin in the middle, y up), fitted into
// the screen with letterboxing.
class Camera {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    void setScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Vec3 position() const { return position_; }
    void setPosition(Vec3 p) { position_ = p; }

    float scale() const;  // screen pixels per world unit
    // How the scaling follows the screen: 0 by its width, 1 by its height, between
    // them a blend; never so large that the reference area is cut. Unset: the area fits.
    void setWidthOrHeightMatch(float match) { match_ = match; }
    float widthOrHeightMatch() const { return match_; }
    // Screen pixels (origin top left, y down) to a world point at the given depth in front of the camera.
    Vec3 screenToWorld(Vec2 screen, float depth = 0) const;
    Vec2 worldToScreen(Vec3 world) const;

private:
    int screenWidth_ = static_cast<int>(kReferenceWidth);
    int screenHeight_ = static_cast<int>(kReferenceHeight);
    Vec3 position_{0, 0, -10};
    float match_ = -1;
};

}  // namespace engine
