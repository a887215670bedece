#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/math.h"
#include "engine/erase/pixel_image.h"
#include "engine/render/erasable_textures.h"
#include "engine/render/font_chain.h"
#include "engine/render/picture_cache.h"
#include "engine/render/text_surface.h"

namespace engine {

// What the drawers draw with: the renderer and the textures of pictures, texts and
// shapes, kept while they are in use.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, const std::string& contentDir);

    struct Texture {
        TexturePtr texture;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer() const { return renderer_; }
    // A picture under the content folder at about the size it is drawn; null when unreadable.
    SDL_Texture* picture(const std::string& path, float widthPx, float heightPx);
    // A picture made at run time, for as long as its pixels live.
    SDL_Texture* madePicture(const std::shared_ptr<const PixelImage>& pixels);
    ErasableTextures& erasable() { return erasable_; }
    // A text in white, tinted when drawn; null when it has nothing to show.
    const Texture* text(const std::string& utf8, int pixelSize, int wrapPx, TextAlign align);

    void tint(SDL_Texture* t, Color c);
    void fillRect(const SDL_FRect& box, Color c);
    // A rounded rectangle; softness beyond 1 pixel gives a shadow that spills past the box.
    void roundedRect(const SDL_FRect& box, float radiusPx, Color c, float softness = 1);

    // Once per frame that draws: textures nothing used for a while go.
    void endFrame();
    // Pictures are read again from disk when next drawn.
    void reloadPictures() { pictures_.clear(); }

private:
    const Texture* shape(int w, int h, float radius, float softness);
    std::optional<Texture> toTexture(SurfacePtr surface);

    SDL_Renderer* renderer_;
    PictureCache pictures_;
    FontChain fonts_;
    ErasableTextures erasable_;
    std::map<std::tuple<std::string, int, int, int>, Texture> texts_;
    std::map<std::tuple<int, int, int, int>, Texture> shapes_;
    std::map<const PixelImage*, std::pair<std::weak_ptr<const PixelImage>, TexturePtr>> madePictures_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
