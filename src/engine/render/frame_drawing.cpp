#include "engine/render/frame_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace engine {

namespace {
// The colour around the play area where no picture fills the window.
constexpr SDL_Color kLetterbox{28, 24, 44, 255};
// Under everything inside the play area, before the scene's own backdrop.
constexpr Color kPlayArea{0.98f, 0.95f, 0.90f, 1};

}  // namespace

void drawFrame(Canvas& canvas, const Camera& cam, int outW, int outH, const std::vector<Drawable>& items,
               const SceneView& view, const SDL_Rect* dirty) {
    SDL_Renderer* r = canvas.renderer();
    SDL_RenderSetClipRect(r, dirty);
    SDL_SetRenderDrawColor(r, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    if (dirty) SDL_RenderFillRect(r, dirty);
    else SDL_RenderClear(r);
    const float scale = cam.scale();
    // The play area; only pictures that fill the window are drawn on the bars around it.
    Vec2 tl = cam.worldToScreen({-Camera::kReferenceWidth / 2, Camera::kReferenceHeight / 2, 0});
    SDL_FRect area{tl.x, tl.y, Camera::kReferenceWidth * scale, Camera::kReferenceHeight * scale};
    SDL_Rect clip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                  static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
    clip.w = std::min(clip.w, outW - clip.x);
    clip.h = std::min(clip.h, outH - clip.y);
    const bool areaShown = !dirty || SDL_IntersectRect(&clip, dirty, &clip);
    SDL_RenderSetClipRect(r, &clip);
    const bool filled = std::any_of(items.begin(), items.end(), [](const Drawable& d) { return d.fillsWindow; });
    if (areaShown && !filled) canvas.fillRect(area, kPlayArea);

    for (const Drawable& d : items) {
        if (d.fillsWindow) {
            SDL_RenderSetClipRect(r, dirty);
            d.drawer->draw(canvas, *d.component, d.pose, view);
            SDL_RenderSetClipRect(r, &clip);
            continue;
        }
        // Outside the part being redrawn, a picture would only be clipped away (after a costly turn).
        if (!areaShown || (dirty && !SDL_HasIntersection(&d.cover, &clip))) continue;
        d.drawer->draw(canvas, *d.component, d.pose, view);
    }
}

}  // namespace engine
