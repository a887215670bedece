#include "engine/render/text_surface.h"

#include <algorithm>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/render/text_layout.h"

namespace engine {

namespace {
struct PieceOfLine {
    SurfacePtr surface;
    TTF_Font* font;
};

// HarfBuzz (inside SDL_ttf) joins and places the letters of a run: its script and
// direction are set for each run, since one font may draw runs of both directions.
void shapeAs(TTF_Font* f, const std::u32string& text, bool rightToLeft) {
    bool hebrew =
        rightToLeft && std::any_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x0590 && c <= 0x05FF; });
    TTF_SetFontDirection(f, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, rightToLeft ? (hebrew ? "Hebr" : "Arab") : "Latn");
}

// The font runs of a line, left to right on screen, each with its direction.
struct ShapedRun {
    size_t font;
    std::u32string text;  // in reading order
    bool rightToLeft;
};

std::vector<ShapedRun> runsOnScreen(FontChain& fonts, std::u32string_view line) {
    std::vector<ShapedRun> out;
    for (DisplayPiece& piece : displayPieces(line)) {
        std::vector<FontChain::Run> runs = fonts.runs(piece.text);
        // A right-to-left piece starts at its right end: its first run in reading order is drawn last.
        if (piece.rightToLeft) std::reverse(runs.begin(), runs.end());
        for (FontChain::Run& r : runs) out.push_back({r.font, std::move(r.text), piece.rightToLeft});
    }
    return out;
}

std::vector<PieceOfLine> renderLine(FontChain& fonts, std::u32string_view line, int px) {
    std::vector<PieceOfLine> pieces;
    for (ShapedRun& run : runsOnScreen(fonts, line)) {
        TTF_Font* f = fonts.font(run.font, px);
        if (!f) continue;
        shapeAs(f, run.text, run.rightToLeft);
        std::string utf8 = encodeUtf8(run.text);
        SurfacePtr s(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
        if (s) pieces.push_back({std::move(s), f});
    }
    return pieces;
}
// The empty rows that the fonts keep above and below for letters this text does not have,
// taken off both sides alike so the text stays centred where it was.
SurfacePtr trimmedEvenly(SurfacePtr s) {
    auto emptyRow = [&](int y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) return false;
        return true;
    };
    int top = 0, bottom = 0;
    while (top < s->h && emptyRow(top)) ++top;
    if (top == s->h) return s;
    while (emptyRow(s->h - 1 - bottom)) ++bottom;
    const int cut = std::max(0, std::min(top, bottom) - 1);
    if (cut == 0) return s;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h - 2 * cut, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return s;
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    SDL_Rect from{0, cut, s->w, s->h - 2 * cut};
    SDL_BlitSurface(s.get(), &from, out.get(), nullptr);
    return out;
}
}  // namespace

int textWidth(FontChain& fonts, std::u32string_view line, int px) {
    int total = 0;
    for (ShapedRun& run : runsOnScreen(fonts, line)) {
        TTF_Font* f = fonts.font(run.font, px);
        int w = 0, h = 0;
        if (!f) continue;
        shapeAs(f, run.text, run.rightToLeft);
        if (TTF_SizeUTF8(f, encodeUtf8(run.text).c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

SurfacePtr renderTextSurface(FontChain& fonts, std::string_view utf8, int px, int wrapWidth, TextAlign align) {
    if (fonts.empty() || utf8.empty() || px <= 0) return nullptr;
    TTF_Font* primary = fonts.font(0, px);
    if (!primary) return nullptr;
    std::u32string text = decodeUtf8(utf8);
    auto widthOf = [&](std::u32string_view s) { return static_cast<float>(textWidth(fonts, s, px)); };
    std::vector<std::u32string> lines = wrapLines(text, wrapWidth > 0 ? static_cast<float>(wrapWidth) : 1e30f, widthOf);

    // The ascents of the fonts this text is drawn with, over a common baseline: a Latin text
    // is not spaced out for the taller Arabic font it does not use.
    std::vector<bool> used(fonts.size(), false);
    used[0] = true;
    for (const std::u32string& line : lines)
        for (const FontChain::Run& run : fonts.runs(line))
            if (run.font < used.size()) used[run.font] = true;
    int ascent = 0, descent = 0;
    for (size_t i = 0; i < fonts.size(); ++i)
        if (TTF_Font* f = used[i] ? fonts.font(i, px) : nullptr) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
        }
    int lineHeight = std::max(ascent + descent, TTF_FontHeight(primary));
    // Lines follow each other at a reading distance; the room an Arabic font keeps for stacked
    // marks is given to the first and last line only, not between every two.
    int pitch = std::max(TTF_FontHeight(primary), std::min(lineHeight, px * 8 / 5));
    int lineGap = std::max(1, pitch / 8);

    std::vector<std::vector<PieceOfLine>> rendered;
    std::vector<int> widths;
    int width = 1;
    for (const std::u32string& line : lines) {
        rendered.push_back(renderLine(fonts, line, px));
        int w = 0;
        for (auto& p : rendered.back()) w += p.surface->w;
        widths.push_back(w);
        width = std::max(width, w);
    }
    int height = lineHeight + (static_cast<int>(lines.size()) - 1) * (pitch + lineGap);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (size_t l = 0; l < rendered.size(); ++l) {
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - widths[l] : (width - widths[l]) / 2;
        int top = static_cast<int>(l) * (pitch + lineGap);
        for (auto& piece : rendered[l]) {
            // Blended, not copied: the boxes of neighbouring lines overlap, their letters do not.
            SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_BLEND);
            SDL_Rect dst{x, top + ascent - TTF_FontAscent(piece.font), piece.surface->w, piece.surface->h};
            SDL_BlitSurface(piece.surface.get(), nullptr, out.get(), &dst);
            x += piece.surface->w;
        }
    }
    return trimmedEvenly(std::move(out));
}

}  // namespace engine
