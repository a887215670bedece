/*
 * Draws the pictures that can be erased and those whose erasing has ended, both below the UI. For
 * each, lookOf gathers the tint and the pixels' address, which are signed for redraws, and draw
 * takes its tint from the same look. Erasing is tracked apart from the look: contentVersion
 * reports the mask's revision, and changedArea turns the mask's changed rectangle into screen
 * pixels.
 */
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/erase/erasable_surface.h"
#include "engine/render/canvas.h"
#include "engine/render/drawers.h"

namespace engine {

namespace {
// Linear filtering lets a changed mask pixel reach this far into its neighbours on screen.
constexpr int kFilterSpillPx = 2;

struct SurfaceLook {
    Color color;
    const PixelImage* pixels;  // the picture whose mask is shown
    // The tuple holds references into this look, so it must not outlive it; signLook uses it
    // within the one expression that makes the look.
    auto fields() const { return std::tie(color, pixels); }
};

class ErasableSurfaceDrawer final : public DrawerOf<ErasableSurface, SurfaceLook> {
public:
    DrawGroup group() const override { return DrawGroup::World; }
    std::uint64_t contentVersion(const Component& c) const override { return cast(c).revision(); }

    // The mask's changed rectangle, where the picture lies upright on the screen.
    std::optional<SDL_Rect> changedArea(Component& c, const Pose& pose) const override {
        auto& s = static_cast<ErasableSurface&>(c);
        CoverageMask* mask = s.mask();
        // No value means the area is not known. The size checks also keep toScreen from dividing
        // by zero.
        if (!mask || !mask->pendingDirtyRect() || mask->width() <= 0 || mask->height() <= 0) return std::nullopt;
        // toScreen only scales and shifts, so it would give wrong corners for a turned box.
        if (!pose.upright()) return std::nullopt;
        const PixelRect& d = *mask->pendingDirtyRect();
        const SDL_FRect box = pose.place(s.size);
        auto toScreen = [&](float mx, float my) {
            float u = mx / mask->width(), v = my / mask->height();
            // A mirrored picture counts from the right: in a mask 100 wide, columns 10 to 30
            // become 0.9 to 0.7. The corners thus arrive swapped, and the min and max below put
            // them back in order.
            if (pose.mirrored) u = 1 - u;
            return Vec2{box.x + u * box.w, box.y + v * box.h};
        };
        const Vec2 a = toScreen(static_cast<float>(d.x), static_cast<float>(d.y));
        const Vec2 b = toScreen(static_cast<float>(d.x + d.width), static_cast<float>(d.y + d.height));
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        // The extra pixel makes up for rounding the left edge down: 10.6 to 14.2 gives x 8 and
        // width 4 + 4 + 1 = 9, reaching 17, while the spill ends at 16.2.
        return SDL_Rect{static_cast<int>(std::floor(x0)) - kFilterSpillPx,
                        static_cast<int>(std::floor(y0)) - kFilterSpillPx,
                        static_cast<int>(std::ceil(x1 - x0)) + 2 * kFilterSpillPx + 1,
                        static_cast<int>(std::ceil(y1 - y0)) + 2 * kFilterSpillPx + 1};
    }

protected:
    SurfaceLook lookOf(const ErasableSurface& s, const SceneView&) const override { return {s.color, s.pixels()}; }

    void draw(Canvas& canvas, ErasableSurface& s, const SurfaceLook& look, const Pose& pose,
              const SDL_FRect& box) const override {
        SDL_Texture* tex = canvas.erasable().texture(canvas.renderer(), s);
        if (!tex) return;
        canvas.tint(tex, look.color);
        SDL_RenderCopyExF(canvas.renderer(), tex, nullptr, &box, pose.angle, nullptr, pose.flip());
    }
};

struct FrozenLook {
    Color color;
    const PixelImage* image;
    auto fields() const { return std::tie(color, image); }
};

// Keeps the base's constant content version, so a change of its picture shows through the look
// alone.
class FrozenPictureDrawer final : public DrawerOf<FrozenPicture, FrozenLook> {
public:
    DrawGroup group() const override { return DrawGroup::World; }

protected:
    FrozenLook lookOf(const FrozenPicture& f, const SceneView&) const override { return {f.color, f.image.get()}; }

    void draw(Canvas& canvas, FrozenPicture& f, const FrozenLook& look, const Pose& pose,
              const SDL_FRect& box) const override {
        SDL_Texture* tex = canvas.erasable().texture(canvas.renderer(), f);
        if (!tex) return;
        canvas.tint(tex, look.color);
        SDL_RenderCopyExF(canvas.renderer(), tex, nullptr, &box, pose.angle, nullptr, pose.flip());
    }
};
}  // namespace

const Drawer& erasableSurfaceDrawer() {
    // One instance for the whole run: the scan signs the drawer's address, which therefore has to
    // stay the same between frames.
    static const ErasableSurfaceDrawer drawer;
    return drawer;
}

const Drawer& frozenPictureDrawer() {
    static const FrozenPictureDrawer drawer;
    return drawer;
}

}  // namespace engine
