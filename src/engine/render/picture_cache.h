#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Textures of the pictures under the content folder. Vector pictures are
// rasterised at about the size they are drawn at, so they stay sharp on any
// window; a picture that cannot be read is logged once and drawn as nothing.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::string contentDir);

    // widthPx/heightPx: the size on screen.
    SDL_Texture* get(const std::string& path, float widthPx, float heightPx);
    // Drops textures not used for a while; call once per drawn frame.
    void endFrame();
    // Forgets every texture and every failure, for pictures changed on disk.
    void clear() {
        textures_.clear();
        failed_.clear();
    }

private:
    struct Entry {
        TexturePtr texture;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* load(const std::string& path, int w, int h);

    SDL_Renderer* renderer_;
    std::string contentDir_;
    std::map<std::tuple<std::string, int, int>, Entry> textures_;
    std::map<std::string, bool> failed_;
    uint64_t frame_ = 0;
};

}  // namespace engine
