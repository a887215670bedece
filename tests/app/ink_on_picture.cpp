/*
 * Measures how a drawn text lies on the picture behind it, and turns SDL surfaces into the pixels
 * this needs. Each ink pixel that shows is placed on the screen and from there in the picture,
 * where its point and eight points around it must be opaque. The picture's luminance under the ink
 * that passes is averaged and set against the text's own as a contrast ratio. Nothing is kept
 * between calls.
 */
#include "app/ink_on_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Ink this opaque or more counts as shown; a face this opaque or more holds text.
constexpr int kInkAlpha = 128;
constexpr float kFaceAlpha = 0.9f;
// Eight ways out from an ink pixel, the diagonals at the same distance.
constexpr float kDiagonal = 0.70710678f;
constexpr std::pair<float, float> kAround[] = {{1, 0},
                                               {-1, 0},
                                               {0, 1},
                                               {0, -1},
                                               {kDiagonal, kDiagonal},
                                               {kDiagonal, -kDiagonal},
                                               {-kDiagonal, kDiagonal},
                                               {-kDiagonal, -kDiagonal}};

// Turns an sRGB channel from 0 to 1 into linear light; luminance must be summed from linear
// values.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so white gives 1 and black 0.
double luminance(double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }

}  // namespace

InkOnPicture inkOnPicture(const engine::PixelImage& ink, const SDL_FRect& inkBox, engine::Color textColour,
                          const engine::PixelImage& picture, const SDL_FRect& pictureBox, engine::Color tint,
                          bool mirrored, float clearancePx) {
    InkOnPicture out;
    // Input that cannot be measured returns the defaults, no ink and a contrast of 21, which a
    // caller reads as no fault. The sizes are divisors further down.
    if (!ink.isConsistent() || !picture.isConsistent() || ink.width == 0 || ink.height == 0 || picture.width == 0 ||
        picture.height == 0 || pictureBox.w <= 0 || pictureBox.h <= 0)
        return out;
    double faceLuminance = 0;
    int onFace = 0;
    for (int iy = 0; iy < ink.height; ++iy)
        for (int ix = 0; ix < ink.width; ++ix) {
            if (ink.alphaAt(ix, iy) < kInkAlpha) continue;
            ++out.inkPixels;
            // Samples the pixel's centre: ink two pixels wide over a box from 8 to 12 is looked up
            // at 9 and 11.
            const float sx = inkBox.x + (static_cast<float>(ix) + 0.5f) * inkBox.w / static_cast<float>(ink.width);
            const float sy = inkBox.y + (static_cast<float>(iy) + 0.5f) * inkBox.h / static_cast<float>(ink.height);
            const auto pixelAt = [&](float x, float y, int& px, int& py) {
                // floor and not a plain cast: a point just left of the picture gives -0.3, which a
                // cast would turn into column 0.
                px =
                    static_cast<int>(std::floor((x - pictureBox.x) * static_cast<float>(picture.width) / pictureBox.w));
                py = static_cast<int>(
                    std::floor((y - pictureBox.y) * static_cast<float>(picture.height) / pictureBox.h));
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
                // Mirrored only after the bounds check, so the column stays in range: of 20
                // columns, 5 reads 14.
                if (mirrored) px = picture.width - 1 - px;
                return static_cast<float>(picture.alphaAt(px, py)) / 255 * tint.a >= kFaceAlpha;
            };
            int px = 0, py = 0, nx = 0, ny = 0;
            // The colour is read later at px and py, so the points around write to nx and ny
            // instead.
            bool clear = pixelAt(sx, sy, px, py);
            for (const auto& [dx, dy] : kAround)
                clear = clear && pixelAt(sx + dx * clearancePx, sy + dy * clearancePx, nx, ny);
            if (!clear) {
                ++out.offFace;
                continue;
            }
            const std::uint8_t* p =
                &picture.rgba[(static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)) *
                              4];
            faceLuminance += luminance(p[0] / 255.0 * tint.r, p[1] / 255.0 * tint.g, p[2] / 255.0 * tint.b);
            ++onFace;
        }
    // Without ink on the face there is no average to take; offFace carries the fault and the
    // contrast keeps its default.
    if (onFace == 0) return out;
    const double face = faceLuminance / onFace;
    const double text = luminance(textColour.r, textColour.g, textColour.b);
    // The lighter over the darker, whichever is the text: black on white gives 1.05 / 0.05 = 21.
    out.contrast = (std::max(face, text) + 0.05) / (std::min(face, text) + 0.05);
    return out;
}

engine::PixelImage pixelsOf(SDL_Surface* surface) {
    engine::PixelImage out;
    if (!surface) return out;
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    // RGBA32 means the bytes R, G, B, A in memory on any machine. The converted copy is freed
    // here; the surface passed in stays the caller's.
    std::unique_ptr<SDL_Surface, Free> rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // A surface's rows may be padded, so each starts at a multiple of pitch, while the copy is
        // packed without gaps.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        std::copy(row, row + static_cast<size_t>(out.width) * 4,
                  out.rgba.begin() + static_cast<long>(y) * out.width * 4);
    }
    return out;
}
