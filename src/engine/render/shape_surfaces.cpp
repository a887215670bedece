/*
 * Builds a rounded rectangle pixel by pixel, turning each pixel's distance from the edge into
 * alpha, on a surface padded so that the fade is not cut off.
 */
#include "engine/render/shape_surfaces.h"

#include <algorithm>
#include <cmath>

namespace engine {

SurfacePtr roundedRectSurface(int width, int height, float radius, float softness) {
    if (width <= 0 || height <= 0) return nullptr;
    softness = std::max(softness, 0.5f);
    int pad = static_cast<int>(std::ceil(softness));
    int w = width + 2 * pad, h = height + 2 * pad;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    float r = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    float hw = width * 0.5f, hh = height * 0.5f;
    SDL_LockSurface(s.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Signed distance from the pixel centre to the rounded rectangle's edge.
            float px = std::abs(x + 0.5f - w * 0.5f) - (hw - r);
            float py = std::abs(y + 0.5f - h * 0.5f) - (hh - r);
            float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - r;
            // The fade is centred on the edge: with softness 2, a pixel 1 inside gets alpha 1, one
            // on the edge 0.5 and one 1 outside 0.
            float a = std::clamp(0.5f - outside / softness, 0.0f, 1.0f);
            // Transparent pixels stay white too, so filtering during scaling brings no dark fringe
            // into the edge.
            row[x] = (static_cast<Uint32>(a * 255.0f + 0.5f) << 24) | 0x00FFFFFF;
        }
    }
    SDL_UnlockSurface(s.get());
    return s;
}

}  // namespace engine
