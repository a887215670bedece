/*
 * Sets up a software renderer that draws into a surface in memory, with a Canvas on top, and
 * writes that surface out as PNG. Each step that fails returns a Failure with its reason, and the
 * handles made so far free themselves.
 */
#include "engine/render/offscreen_canvas.h"

#include <SDL_image.h>

namespace engine {

Result<std::unique_ptr<OffscreenCanvas>> OffscreenCanvas::open(int width, int height, const std::string& contentDir) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Failure{"no memory for a " + size + " picture"};
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Failure{"no renderer for a " + size + " picture: " + SDL_GetError()};
    // SDL's default mode would let a translucent fill replace the pixels instead of mixing with
    // them.
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    return std::make_unique<OffscreenCanvas>(Key{}, std::move(surface), std::move(renderer), contentDir);
}

// The canvas takes the renderer from the member, since the parameter is already empty by then.
OffscreenCanvas::OffscreenCanvas(Key, SurfacePtr surface, RendererPtr renderer, const std::string& contentDir)
    : surface_(std::move(surface)),
      renderer_(std::move(renderer)),
      canvas_(std::make_unique<Canvas>(renderer_.get(), contentDir)) {}

Result<void> OffscreenCanvas::savePng(const std::string& path) {
    // SDL may still hold queued drawing; presenting carries it out, so the surface is complete
    // before it is saved.
    SDL_RenderPresent(renderer_.get());
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) return Failure{"cannot write " + path + ": " + IMG_GetError()};
    return {};
}

}  // namespace engine
