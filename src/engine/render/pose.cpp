/*
 * Works out where an object lies on the screen from its world position, scale and rotation, with
 * the press shrink applied.
 */
#include "engine/render/pose.h"

#include <cmath>

#include "engine/render/screen_orientation.h"

namespace engine {

Pose poseOf(const GameObject& o, const Camera& cam, const GameObject* held) {
    Pose pose;
    pose.centre = cam.worldToScreen(o.position());
    pose.cameraScale = cam.scale();
    if (held && (&o == held || o.isDescendantOf(held))) {
        const Vec2 heldCentre = cam.worldToScreen(held->position());
        // Draws a child towards the held centre: 100 pixels away becomes 94. The held object
        // itself stays put.
        pose.centre = heldCentre + (pose.centre - heldCentre) * kPressedScale;
        pose.shrink = kPressedScale;
    }
    const Vec3 s = o.lossyScale();
    pose.scale = {std::abs(s.x), std::abs(s.y)};
    const ScreenOrientation turn = screenOrientation(o);
    pose.angle = turn.angle;
    pose.mirrored = turn.mirrored;
    return pose;
}

}  // namespace engine
