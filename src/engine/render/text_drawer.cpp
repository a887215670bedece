#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/render/canvas.h"
#include "engine/render/drawers.h"
#include "engine/render/widget_state.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
// A disabled button's caption fades less than its picture, so it stays readable.
constexpr float kDisabledAlpha = 0.6f;
// Accents and descenders reach this many font sizes from top to bottom.
constexpr float kLineHeightShare = 1.6f;
// Light captions on coloured buttons keep their edge with a faint drop shadow, a share
// of the text size below them.
constexpr float kLightLuminance = 0.75f;
constexpr float kShadowMinAlpha = 0.5f;
constexpr float kShadowDropShare = 0.06f;
constexpr float kShadowDropMinPx = 1;
constexpr Color kShadowTint{0.1f, 0.06f, 0.2f, 0.3f};

// Relative luminance (Rec. 709 weights).
float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TextAlign toTextAlign(ui::Text::Align a) {
    return a == ui::Text::Align::Left    ? TextAlign::Left
           : a == ui::Text::Align::Right ? TextAlign::Right
                                         : TextAlign::Center;
}

struct TextLook {
    std::string text;
    float fontSize;
    Color color;  // faded when the button is disabled
    ui::Text::Align align;
    bool wrap;
    auto fields() const { return std::tie(text, fontSize, color, align, wrap); }
};

class TextDrawer final : public DrawerOf<ui::Text, TextLook> {
public:
    DrawGroup group() const override { return DrawGroup::Ui; }
    Vec2 coverSize(const Component& c) const override {
        const auto& t = cast(c);
        return {t.size.x, std::max(t.size.y, t.fontSize * kLineHeightShare)};
    }

protected:
    TextLook lookOf(const ui::Text& t, const SceneView&) const override {
        Color c = t.color;
        if (underDisabledButton(*t.gameObject())) c.a *= kDisabledAlpha;
        return {t.text, t.fontSize, c, t.align, t.wrap};
    }

    void draw(Canvas& canvas, ui::Text&, const TextLook& look, const Pose& pose, const SDL_FRect& box) const override {
        if (look.text.empty()) return;
        const int px = textPixelSize(look.fontSize, pose);
        const int wrapPx = look.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
        const Canvas::Texture* t = canvas.text(look.text, px, wrapPx, toTextAlign(look.align));
        if (!t) return;
        const TextBoxAlign align = look.align == ui::Text::Align::Left    ? TextBoxAlign::Left
                                   : look.align == ui::Text::Align::Right ? TextBoxAlign::Right
                                                                          : TextBoxAlign::Center;
        const SDL_FRect dst = fittedTextRect(static_cast<float>(t->w), static_cast<float>(t->h), box, align, look.wrap);
        const Color c = look.color;
        if (luminance(c) > kLightLuminance && c.a > kShadowMinAlpha) {
            SDL_FRect drop = dst;
            drop.y += std::max(kShadowDropMinPx, px * kShadowDropShare);
            canvas.tint(t->texture.get(), {kShadowTint.r, kShadowTint.g, kShadowTint.b, kShadowTint.a * c.a});
            SDL_RenderCopyExF(canvas.renderer(), t->texture.get(), nullptr, &drop, pose.angle, nullptr, SDL_FLIP_NONE);
        }
        canvas.tint(t->texture.get(), c);
        // Letters stay readable: a mirrored text is turned but never flipped.
        SDL_RenderCopyExF(canvas.renderer(), t->texture.get(), nullptr, &dst, pose.angle, nullptr, SDL_FLIP_NONE);
    }
};
}  // namespace

const Drawer& textDrawer() {
    static const TextDrawer drawer;
    return drawer;
}

}  // namespace engine
