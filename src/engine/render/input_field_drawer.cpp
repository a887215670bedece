#include <algorithm>
#include <string>
#include <tuple>

#include "engine/render/canvas.h"
#include "engine/render/drawers.h"
#include "engine/render/widget_state.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {
// The text sits this share of the field's height in from its left edge.
constexpr float kPaddingShare = 0.25f;
// The caret: a bar a little right of the text, over the middle of the field's height,
// as wide as a stroke of the letters but never thinner than two pixels.
constexpr float kCaretGapPx = 2;
constexpr float kCaretTopShare = 0.2f;
constexpr float kCaretHeightShare = 0.6f;
constexpr float kCaretWidthShare = 0.08f;
constexpr float kCaretMinWidthPx = 2;

struct FieldLook {
    std::string shown;  // the text, or the placeholder while it is empty
    bool placeholder;
    float fontSize;
    Color color;
    bool caret;
    Color caretColor;
    auto fields() const { return std::tie(shown, placeholder, fontSize, color, caret, caretColor); }
};

class InputFieldDrawer final : public DrawerOf<ui::InputField, FieldLook> {
public:
    DrawGroup group() const override { return DrawGroup::Ui; }

protected:
    FieldLook lookOf(const ui::InputField& f, const SceneView& view) const override {
        const bool empty = f.text().empty();
        return {empty ? f.placeholder : f.text(), empty,      f.fontSize, empty ? f.placeholderColor : f.textColor,
                f.isFocused() && view.caretOn,    f.textColor};
    }

    void draw(Canvas& canvas, ui::InputField&, const FieldLook& look, const Pose& pose,
              const SDL_FRect& box) const override {
        const int px = textPixelSize(look.fontSize, pose);
        const float pad = box.h * kPaddingShare;
        float x = box.x + pad;
        if (const Canvas::Texture* t = look.shown.empty() ? nullptr : canvas.text(look.shown, px, 0, TextAlign::Left)) {
            // A text too long for the field shows its end, where the typing is.
            const float w = std::min(static_cast<float>(t->w), box.w - 2 * pad), h = static_cast<float>(t->h);
            const SDL_Rect src{std::max(0, t->w - static_cast<int>(w)), 0, static_cast<int>(w), t->h};
            const SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
            canvas.tint(t->texture.get(), look.color);
            SDL_RenderCopyF(canvas.renderer(), t->texture.get(), &src, &dst);
            if (!look.placeholder) x += w;
        }
        if (look.caret)
            canvas.fillRect({x + kCaretGapPx, box.y + box.h * kCaretTopShare,
                             std::max(kCaretMinWidthPx, px * kCaretWidthShare), box.h * kCaretHeightShare},
                            look.caretColor);
    }
};
}  // namespace

const Drawer& inputFieldDrawer() {
    static const InputFieldDrawer drawer;
    return drawer;
}

}  // namespace engine
