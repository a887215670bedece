#include "engine/render/picture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/erase/picture_check.h"
#include "engine/erase/picture_raster.h"
#include "engine/erase/sdl_handles.h"
#include "engine/erase/svg_drawing.h"

namespace engine {

namespace {
bool isVector(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0; }

// Sizes in steps, so a picture that grows a little (a pulse, a pop-in) is not rasterised every frame.
int bucket(float px) {
    // Rounds up to a multiple of the step: 100 gives 112, 130 gives 192 and 600 gives 640. The
    // result is never below 16, so a width of 0 is free to mean "not a vector picture".
    int v = std::clamp(static_cast<int>(std::ceil(px)), 8, 4096);
    int step = v <= 128 ? 16 : v <= 512 ? 64 : 128;
    return (v + step - 1) / step * step;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {}

SDL_Texture* PictureCache::get(const std::string& path, float widthPx, float heightPx) {
    // Failures are kept by path alone, so one failed size stops every size of that picture until
    // clear().
    if (path.empty() || failed_.count(path)) return nullptr;
    bool vector = isVector(path);
    int w = vector ? bucket(widthPx) : 0, h = vector ? bucket(heightPx) : 0;
    auto key = std::make_tuple(path, w, h);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        SDL_Texture* t = load(path, w, h);
        if (!t) return nullptr;
        it = textures_.emplace(key, Entry{TexturePtr(t), 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

SDL_Texture* PictureCache::load(const std::string& path, int w, int h) {
    std::string full = (std::filesystem::path(contentDir_) / path).string();
    // Still on its way from the platform's decoder: asked for first, drawn from a later frame.
    if (w > 0 && !svgPicturesReady({full})) return nullptr;
    // The declared size and the file's size are checked before anything is decoded.
    if (PictureCheck check = checkPictureFile(full); !check) {
        logWarning("picture " + full + " cannot be drawn: " + check.error());
        failed_[path] = true;
        return nullptr;
    }
    PictureResult vectorPicture = Failure{};  // outlives the surface that borrows its pixels
    SurfacePtr surface;
    if (w > 0) {
        // The same fast vector drawing as the erasable pictures.
        vectorPicture = rasterisePicture(full, w, h);
        if (vectorPicture) {
            const PixelImage& img = vectorPicture.value();
            surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                                             img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32));
        }
    } else {
        surface.reset(IMG_Load(full.c_str()));
    }
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr;
    if (!t) {
        logWarning("picture " + full + " cannot be drawn: " + (w > 0 ? vectorPicture.error() : IMG_GetError()));
        failed_[path] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void PictureCache::endFrame() {
    ++frame_;
    // Below 192 textures nothing is dropped, however old.
    if (textures_.size() < 192) return;
    // Sizes nobody drew for ten seconds' worth of frames go.
    std::erase_if(textures_, [this](const auto& e) { return frame_ - e.second.lastUsed > 600; });
}

}  // namespace engine
