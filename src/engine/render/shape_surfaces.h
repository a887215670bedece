#pragma once

#include "engine/render/text_surface.h"

namespace engine {

// A white rounded rectangle on a transparent surface, its edge smoothed over
// `softness` pixels: about 1 for a crisp edge, more for a soft shadow (the
// surface then grows by the softness on every side).
SurfacePtr roundedRectSurface(int width, int height, float radius, float softness);

}  // namespace engine
