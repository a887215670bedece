/*
 * Rotates the object's x and y axes into the world and reads the turn and the mirroring from where
 * they point on the screen plane.
 */
#include "engine/render/screen_orientation.h"

#include <cmath>

namespace engine {

ScreenOrientation screenOrientation(const GameObject& o) {
    Quat q = o.rotation();
    Vec3 s = o.lossyScale();
    Vec3 x = q.rotate({1, 0, 0}) * (s.x < 0 ? -1.0f : 1.0f);
    Vec3 y = q.rotate({0, 1, 0}) * (s.y < 0 ? -1.0f : 1.0f);
    // A negative cross product means the axes swapped sides: x (-1, 0) with y (0, 1) gives -1, so
    // mirrored with no turn.
    bool mirrored = x.x * y.y - x.y * y.x < 0;
    if (mirrored) x = x * -1.0f;  // the mirror comes first, then the turn
    float worldTurn = std::atan2(x.y, x.x) * 180.0f / 3.14159265f;
    return {-worldTurn, mirrored};
}

}  // namespace engine
