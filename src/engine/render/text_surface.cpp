#include "engine/render/text_surface.h"

#include <algorithm>
#include <vector>

#include "engine/i18n/utf8.h"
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
    bool hebrew = rightToLeft && std::any_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x0590 && c <= 0x05FF; });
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
    std::vector<std::u32string> lines =
        wrapLines(text, wrapWidth > 0 ? static_cast<float>(wrapWidth) : 1e30f, widthOf);

    // Every font's ascent over a common baseline: the line is as tall as the tallest need.
    int ascent = 0, descent = 0;
    for (size_t i = 0; i < fonts.size(); ++i)
        if (TTF_Font* f = fonts.font(i, px)) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
        }
    int lineHeight = std::max(ascent + descent, TTF_FontHeight(primary));
    int lineGap = std::max(1, lineHeight / 8);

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
    int height = static_cast<int>(lines.size()) * lineHeight + (static_cast<int>(lines.size()) - 1) * lineGap;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (size_t l = 0; l < rendered.size(); ++l) {
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - widths[l] : (width - widths[l]) / 2;
        int top = static_cast<int>(l) * (lineHeight + lineGap);
        for (auto& piece : rendered[l]) {
            // Pieces never overlap: copy their pixels, alpha included.
            SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, top + ascent - TTF_FontAscent(piece.font), piece.surface->w, piece.surface->h};
            SDL_BlitSurface(piece.surface.get(), nullptr, out.get(), &dst);
            x += piece.surface->w;
        }
    }
    return out;
}

}  // namespace engine
