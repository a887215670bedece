#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "engine/erase/erasable_surface.h"
#include "engine/render/picture_cache.h"

namespace engine {

// Erasable pictures. Each surface gets a streaming texture whose alpha is the picture's
// times what the mask leaves of it, brought up to date in the mask's changed rectangle
// only; a picture whose erasing was taken away gets a plain texture, made once.
class ErasableTextures {
public:
    // Null when the picture has no pixels (it failed to load).
    SDL_Texture* texture(SDL_Renderer* renderer, ErasableSurface& surface);
    SDL_Texture* texture(SDL_Renderer* renderer, const FrozenPicture& frozen);
    // Textures of pictures that are gone.
    void prune();

private:
    struct Entry {
        std::weak_ptr<char> life;
        TexturePtr texture;
    };
    // The entry of a component, emptied when it belongs to one that has gone since.
    Entry& entryOf(const Component& c);

    std::map<const Component*, Entry> entries_;
};

}  // namespace engine
