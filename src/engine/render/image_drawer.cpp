#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/canvas.h"
#include "engine/render/drawers.h"
#include "engine/render/widget_state.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
// A disabled button's pictures fade to about half.
constexpr float kDisabledAlpha = 0.45f;
// A button sits on a soft shadow of its own outline, a little below it: a share of its
// height, never less than a couple of pixels, in a dark violet that suits every backdrop.
constexpr float kShadowDropShare = 0.045f;
constexpr float kShadowDropMinPx = 2;
constexpr Color kShadowTint{0.12f, 0.08f, 0.22f, 0.28f};
// A faint picture gets no shadow: it would show darker than the picture itself.
constexpr float kShadowMinAlpha = 0.5f;
// Corner radii under a pixel are not worth a shape texture.
constexpr float kSmallestRadiusPx = 1;

struct ImageLook {
    std::string sprite;
    std::shared_ptr<const PixelImage> pixels;
    Color color;  // faded when the button is disabled
    float cornerRadius;
    bool shadow;
    auto fields() const { return std::tie(sprite, pixels, color, cornerRadius, shadow); }
};

class ImageDrawer final : public DrawerOf<ui::Image, ImageLook> {
public:
    DrawGroup group() const override { return DrawGroup::Ui; }

protected:
    ImageLook lookOf(const ui::Image& img, const SceneView&) const override {
        const GameObject& o = *img.gameObject();
        Color c = img.color;
        if (underDisabledButton(o)) c.a *= kDisabledAlpha;
        const bool plain = img.sprite.empty() && !img.pixels;
        return {img.sprite, img.pixels, c, img.cornerRadius, !plain && isButton(o) && c.a > kShadowMinAlpha};
    }

    void draw(Canvas& canvas, ui::Image&, const ImageLook& look, const Pose& pose,
              const SDL_FRect& box) const override {
        if (look.sprite.empty() && !look.pixels) {
            const float radius = look.cornerRadius * pose.zoom();
            if (radius >= kSmallestRadiusPx && pose.upright()) canvas.roundedRect(box, radius, look.color);
            else canvas.fillRect(box, look.color);
            return;
        }
        SDL_Texture* tex = look.pixels ? canvas.madePicture(look.pixels) : canvas.picture(look.sprite, box.w, box.h);
        if (!tex) return;
        if (look.shadow) {
            SDL_FRect drop = box;
            drop.y += std::max(kShadowDropMinPx, box.h * kShadowDropShare);
            canvas.tint(tex, {kShadowTint.r, kShadowTint.g, kShadowTint.b, kShadowTint.a * look.color.a});
            SDL_RenderCopyExF(canvas.renderer(), tex, nullptr, &drop, pose.angle, nullptr, SDL_FLIP_NONE);
        }
        canvas.tint(tex, look.color);
        SDL_RenderCopyExF(canvas.renderer(), tex, nullptr, &box, pose.angle, nullptr, pose.flip());
    }
};
}  // namespace

const Drawer& imageDrawer() {
    static const ImageDrawer drawer;
    return drawer;
}

}  // namespace engine
