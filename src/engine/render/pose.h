#pragma once

#include <SDL.h>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"

namespace engine {

// A held button shrinks a little under the finger, its children with it.
inline constexpr float kPressedScale = 0.94f;

// Where and how an object's drawing lies on the screen this frame. Everything a
// drawer takes from the object's placement is here, so that the redraw signature,
// made from this, sees every change of it.
struct Pose {
    Vec2 centre;            // screen pixels
    float cameraScale = 1;  // screen pixels per world unit
    float shrink = 1;       // kPressedScale under a pressed finger
    Vec2 scale{1, 1};       // size of the world scale along each axis (its signs are in the turn)
    float angle = 0;        // clockwise degrees
    bool mirrored = false;  // left and right swapped before the turn

    // The screen rectangle of a box of `size` local units centred on the object, before the turn.
    SDL_FRect place(Vec2 size) const {
        const float w = size.x * scale.x * cameraScale * shrink, h = size.y * scale.y * cameraScale * shrink;
        return SDL_FRect{centre.x - w / 2, centre.y - h / 2, w, h};
    }
    // Screen pixels per world unit of something drawn at the object without its scale (a corner radius).
    float zoom() const { return cameraScale * shrink; }
    // Screen pixels per local unit upward, for text sizes.
    float verticalZoom() const { return cameraScale * scale.y * shrink; }
    // Turns below this many degrees are drawn as none (no rotated copy, no rotated cover).
    static constexpr float kUprightDegrees = 0.01f;
    bool upright() const { return angle > -kUprightDegrees && angle < kUprightDegrees; }
    SDL_RendererFlip flip() const { return mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE; }
};

// held: the object of the widget under a pressed finger, or null.
Pose poseOf(const GameObject& object, const Camera& camera, const GameObject* held);

}  // namespace engine
