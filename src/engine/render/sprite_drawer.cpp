/*
 * Draws a sprite as one textured quad, tinted, turned and flipped by its pose, with the picture,
 * colour and blend choice that lookOf takes from the component.
 */
#include <string>
#include <tuple>

#include "engine/render/canvas.h"
#include "engine/render/drawers.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
struct SpriteLook {
    std::string picture;
    Color color;
    bool additive;
    auto fields() const { return std::tie(picture, color, additive); }
};

class SpriteDrawer final : public DrawerOf<Sprite, SpriteLook> {
public:
    DrawGroup group() const override { return DrawGroup::World; }

protected:
    SpriteLook lookOf(const Sprite& s, const SceneView&) const override { return {s.picture, s.color, s.additive}; }

    void draw(Canvas& canvas, Sprite&, const SpriteLook& look, const Pose& pose, const SDL_FRect& box) const override {
        SDL_Texture* tex = canvas.picture(look.picture, box.w, box.h);
        // Without a texture the sprite is left out of this frame and nothing else changes.
        if (!tex) return;
        canvas.tint(tex, look.color);
        if (look.additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
        SDL_RenderCopyExF(canvas.renderer(), tex, nullptr, &box, pose.angle, nullptr, pose.flip());
        // The blend mode belongs to the texture, not to the draw call, so it is put back for the
        // next draw that uses the same texture.
        if (look.additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
};
}  // namespace

const Drawer& spriteDrawer() {
    static const SpriteDrawer drawer;
    return drawer;
}

}  // namespace engine
