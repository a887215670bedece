#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/camera.h"
#include "engine/render/drawable_scan.h"

namespace engine {

class Canvas;

// One frame of the scene into the renderer's current target, out pixels large: the bars
// around the portrait play area, the play area, and everything on it, clipped to it. Pictures
// that fill the window are drawn first, grown over the bars too. With a dirty rectangle, only
// what lies in it.
void drawFrame(Canvas& canvas, const Camera& cam, int outW, int outH, const std::vector<Drawable>& items,
               const SceneView& view, const SDL_Rect* dirty);

}  // namespace engine
