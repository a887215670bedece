/*
 * Keeps one texture per erasable component and brings it up to date when it is asked for. A
 * surface's first request uploads the whole picture with its alpha cut by the mask, and later ones
 * upload only the rectangle the mask reports as changed. A frozen picture is uploaded once, as it
 * is. Entries are keyed by component address and checked against the component's life token, so a
 * texture never passes to a newcomer at the same address.
 */
#include "engine/render/erasable_textures.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
TexturePtr make(SDL_Renderer* renderer, const PixelImage& pixels, int access) {
    TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, pixels.width, pixels.height));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    else logWarning(std::string("an erasable picture cannot be drawn: ") + SDL_GetError());
    return t;
}

// The mask array must have the picture's width and height, since one index i reads both.
void upload(SDL_Texture* t, const PixelImage& pixels, const std::uint8_t* left, PixelRect rect) {
    if (!t || rect.width <= 0 || rect.height <= 0) return;
    SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, &area, &out, &pitch) != 0) return;
    for (int y = 0; y < rect.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(rect.y + y) * static_cast<std::size_t>(pixels.width);
        // The locked memory starts at the rectangle's corner, so dst counts from 0 while the
        // source index adds rect.x and rect.y. Rows are pitch bytes apart, which may be more than
        // width * 4.
        auto* dst = static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < rect.width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(rect.x + x);
            const std::uint8_t* src = &pixels.rgba[i * 4];
            dst[x * 4 + 0] = src[0];
            dst[x * 4 + 1] = src[1];
            dst[x * 4 + 2] = src[2];
            // Picture alpha 200 under mask value 128 gives 25600 / 255, cut to 100.
            dst[x * 4 + 3] = static_cast<std::uint8_t>(src[3] * left[i] / 255);
        }
    }
    SDL_UnlockTexture(t);
}
}  // namespace

ErasableTextures::Entry& ErasableTextures::entryOf(const Component& c) {
    Entry& e = entries_[&c];
    const std::weak_ptr<char> life = c.lifeToken();
    // Neither token ordering before the other means they share an owner. A fresh entry has an
    // empty token, which counts as expired, so it is filled in below.
    const bool same = !e.life.owner_before(life) && !life.owner_before(e.life) && !e.life.expired();
    if (!same) e = {life, nullptr};
    return e;
}

SDL_Texture* ErasableTextures::texture(SDL_Renderer* renderer, ErasableSurface& s) {
    const PixelImage* pixels = s.pixels();
    CoverageMask* mask = s.mask();
    if (!pixels || !mask || !pixels->isConsistent() || mask->width() != pixels->width ||
        mask->height() != pixels->height)
        return nullptr;
    Entry& e = entryOf(s);
    if (!e.texture) {
        e.texture = make(renderer, *pixels, SDL_TEXTUREACCESS_STREAMING);
        // The full upload below already includes any pending change, so it is taken here to avoid
        // sending it again.
        mask->takeDirtyRect();
        upload(e.texture.get(), *pixels, mask->alphaData(), {0, 0, pixels->width, pixels->height});
    } else if (auto dirty = mask->takeDirtyRect()) {
        upload(e.texture.get(), *pixels, mask->alphaData(), *dirty);
    }
    return e.texture.get();
}

SDL_Texture* ErasableTextures::texture(SDL_Renderer* renderer, const FrozenPicture& frozen) {
    if (!frozen.image || !frozen.image->isConsistent() || frozen.image->width == 0) return nullptr;
    Entry& e = entryOf(frozen);
    if (!e.texture) {
        e.texture = make(renderer, *frozen.image, SDL_TEXTUREACCESS_STATIC);
        if (e.texture) SDL_UpdateTexture(e.texture.get(), nullptr, frozen.image->rgba.data(), frozen.image->width * 4);
    }
    return e.texture.get();
}

void ErasableTextures::prune() {
    std::erase_if(entries_, [](const auto& e) { return e.second.life.expired(); });
}

}  // namespace engine
