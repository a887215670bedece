/*
 * Makes SDL textures from texts, shapes and run-time pixels, keeps them between frames and paints
 * with them. A text or shape is looked up by what was asked for; a miss renders a surface and
 * uploads it, and either way the entry is stamped with the current frame. endFrame() weighs those
 * stamps against the frame counter, so it belongs after the frame's drawing. The textures stay
 * owned by the canvas, and pointers to them should not be kept past endFrame().
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/shape_surfaces.h"

namespace engine {

namespace {
// Clamped first, since casting a float outside the range of Uint8 is undefined; the added half
// rounds, so 0.5 gives 128 and 1.0 gives 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Text and shape textures unused for this many drawn frames (some seconds of a changing screen)
// go, once there are more of them than a screen normally shows.
constexpr std::uint64_t kStaleFrames = 600;
constexpr std::size_t kKeptTexts = 256;
constexpr std::size_t kKeptShapes = 128;
// Shape textures are told apart by softness in quarter pixels.
constexpr float kSoftnessSteps = 4;
}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, const std::string& contentDir)
    : renderer_(renderer), pictures_(renderer, contentDir), fonts_(FontChain::defaultFiles(contentDir)) {}

SDL_Texture* Canvas::picture(const std::string& path, float widthPx, float heightPx) {
    return pictures_.get(path, widthPx, heightPx);
}

std::optional<Canvas::Texture> Canvas::toTexture(SurfacePtr surface) {
    if (!surface) return std::nullopt;
    Texture t;
    t.w = surface->w;
    t.h = surface->h;
    t.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!t.texture) return std::nullopt;
    SDL_SetTextureBlendMode(t.texture.get(), SDL_BLENDMODE_BLEND);
    return t;
}

const Canvas::Texture* Canvas::text(const std::string& s, int px, int wrapPx, TextAlign align) {
    auto key = std::make_tuple(s, px, wrapPx, static_cast<int>(align));
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        std::optional<Texture> t = toTexture(renderTextSurface(fonts_, s, px, wrapPx, align));
        // A failure is not stored, so the next call for the same text tries again.
        if (!t) return nullptr;
        it = texts_.emplace(key, std::move(*t)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// The key cuts the radius to whole pixels and the softness to quarters: softness 1.3 becomes 5 and
// shares the texture of 1.25.
const Canvas::Texture* Canvas::shape(int w, int h, float radius, float softness) {
    auto key = std::make_tuple(w, h, static_cast<int>(radius), static_cast<int>(softness * kSoftnessSteps));
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        std::optional<Texture> t = toTexture(roundedRectSurface(w, h, radius, softness));
        if (!t) return nullptr;
        it = shapes_.emplace(key, std::move(*t)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_Texture* Canvas::madePicture(const std::shared_ptr<const PixelImage>& pixels) {
    if (!pixels->isConsistent() || pixels->width == 0 || pixels->height == 0) return nullptr;
    // The key is an address, which a new image may get once the old one is freed; the weak pointer
    // tells the two apart.
    auto& [life, texture] = madePictures_[pixels.get()];
    if (texture && life.lock() == pixels) return texture.get();
    life = pixels;
    texture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width, pixels->height));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(texture.get(), nullptr, pixels->rgba.data(), pixels->width * 4);
    return texture.get();
}

void Canvas::tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
}

void Canvas::fillRect(const SDL_FRect& box, Color c) {
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderFillRectF(renderer_, &box);
}

void Canvas::roundedRect(const SDL_FRect& box, float radiusPx, Color c, float softness) {
    if (box.w < 1 || box.h < 1) return;
    const Texture* s = shape(static_cast<int>(box.w + 0.5f), static_cast<int>(box.h + 0.5f), radiusPx, softness);
    if (!s) return fillRect(box, c);
    // The texture may be larger than the box to hold a soft edge. If a box 100.4 wide gets a
    // texture of 108, padX is 4 and the target is 108.4 wide, starting 4 pixels further left.
    float padX = (s->w - std::round(box.w)) * 0.5f, padY = (s->h - std::round(box.h)) * 0.5f;
    SDL_FRect dst{box.x - padX, box.y - padY, box.w + 2 * padX, box.h + 2 * padY};
    tint(s->texture.get(), c);
    SDL_RenderCopyF(renderer_, s->texture.get(), nullptr, &dst);
}

void Canvas::endFrame() {
    std::erase_if(madePictures_, [](const auto& e) { return e.second.first.expired(); });
    // An entry stamped at frame 100 is first stale at frame 701. Stamps never run ahead of frame_,
    // so the unsigned difference cannot wrap.
    auto stale = [this](const auto& e) { return frame_ - e.second.lastUsed > kStaleFrames; };
    if (texts_.size() > kKeptTexts) std::erase_if(texts_, stale);
    if (shapes_.size() > kKeptShapes) std::erase_if(shapes_, stale);
    pictures_.endFrame();
    erasable_.prune();
    ++frame_;
}

}  // namespace engine
