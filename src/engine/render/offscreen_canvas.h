#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/canvas.h"

namespace engine {

// A picture drawn in memory with the window's own drawing, no window needed.
class OffscreenCanvas {
public:
    // Fails when there is no memory for the pixels or the software renderer.
    static Result<std::unique_ptr<OffscreenCanvas>> open(int width, int height, const std::string& contentDir);

    Canvas& canvas() { return *canvas_; }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Writes what was drawn as PNG.
    Result<void> savePng(const std::string& path);

    struct RendererFree {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    using RendererPtr = std::unique_ptr<SDL_Renderer, RendererFree>;

private:
    // Made through open() only.
    class Key {
        Key() = default;
        friend class OffscreenCanvas;
    };

public:
    OffscreenCanvas(Key, SurfacePtr surface, RendererPtr renderer, const std::string& contentDir);

private:
    // Declared in this order so that the canvas's textures go before their renderer.
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace engine
