/*
 * Draws a slider as two rounded bars, the whole track and over it the filled share, from the
 * values that lookOf takes out of the widget.
 */
#include <algorithm>
#include <tuple>

#include "engine/render/canvas.h"
#include "engine/render/drawers.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
struct SliderLook {
    float filled;  // 0 to 1
    Color background;
    Color fill;
    auto fields() const { return std::tie(filled, background, fill); }
};

class SliderDrawer final : public DrawerOf<ui::Slider, SliderLook> {
public:
    DrawGroup group() const override { return DrawGroup::Ui; }

protected:
    SliderLook lookOf(const ui::Slider& s, const SceneView&) const override {
        return {s.normalizedValue(), s.background, s.fill};
    }

    void draw(Canvas& canvas, ui::Slider&, const SliderLook& look, const Pose& pose,
              const SDL_FRect& track) const override {
        const float radius = track.h * 0.5f;  // round ends
        canvas.roundedRect(track, radius, look.background);
        // An empty slider has to stop here, or the minimum width below would show a dot at zero.
        if (look.filled <= 0) return;
        // The fill never gets narrower than its own round ends.
        SDL_FRect fill = track;
        // On a track 200 wide and 20 high, 0.05 filled gives 10, raised to 20, which with radius
        // 10 is a full circle.
        fill.w = std::max(track.h, track.w * look.filled);
        if (pose.mirrored) fill.x = track.x + track.w - fill.w;  // a mirrored bar fills from the right
        canvas.roundedRect(fill, radius, look.fill);
    }
};
}  // namespace

const Drawer& sliderDrawer() {
    static const SliderDrawer drawer;
    return drawer;
}

}  // namespace engine
