/*
 * Breaks text into lines and splits a line into pieces of one direction. wrapLines cuts the text
 * at its line breaks and hands each paragraph to wrapParagraph, which splits it into words, fills
 * lines greedily and then searches for a narrower width that evens them out. Widths come from the
 * caller's widthOf, so no font is touched here. displayPieces works apart from this, on a single
 * line in visual order.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine {

bool isRightToLeftLetter(char32_t c) {
    // These digits lie inside the first range below, so they have to be ruled out before it is
    // tested.
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return false;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

namespace {
// Characters with no direction of their own: ASCII other than letters and digits, the no-break
// space and the general punctuation block.
bool isNeutralMark(char32_t c) {
    return c == U' ' || c == 0x00A0 ||
           (c < 0x80 && !((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))) ||
           (c >= 0x2000 && c <= 0x206F);
}
}  // namespace

// With X and Y as right-to-left letters, "ab (XY" gives "ab" and then "YX( ": the space and
// bracket go with the letters they lead into, and that piece is reversed.
std::vector<DisplayPiece> displayPieces(std::u32string_view line) {
    std::vector<DisplayPiece> pieces;
    size_t i = 0;
    while (i < line.size()) {
        // A stretch of right-to-left letters and neutrals, or of anything else.
        size_t end = i;
        bool rtl = false;
        while (end < line.size() && (isRightToLeftLetter(line[end]) || isNeutralMark(line[end]))) {
            rtl = rtl || isRightToLeftLetter(line[end]);
            ++end;
        }
        // A left-to-right letter at i leaves end equal to i, so the stretch takes at least one
        // character to keep the outer loop moving.
        if (!rtl) {
            // Neutrals with no right-to-left letter go with the left-to-right text around them.
            end = std::max(end, i + 1);
            while (end < line.size() && !isRightToLeftLetter(line[end])) ++end;
            // Give back the neutrals that lead into a right-to-left run.
            if (end < line.size())
                while (end > i + 1 && isNeutralMark(line[end - 1])) --end;
            if (!pieces.empty() && !pieces.back().rightToLeft) pieces.back().text += line.substr(i, end - i);
            else pieces.push_back({std::u32string(line.substr(i, end - i)), false});
        } else {
            std::u32string reading(line.substr(i, end - i));
            std::reverse(reading.begin(), reading.end());
            pieces.push_back({std::move(reading), true});
        }
        i = end;
    }
    return pieces;
}

namespace {
std::vector<std::u32string> words(std::u32string_view line) {
    std::vector<std::u32string> out;
    std::u32string w;
    for (char32_t c : line) {
        if (c == U' ') {
            if (!w.empty()) out.push_back(std::move(w));
            // A moved-from string has an unspecified value, so it is cleared before it collects
            // the next word.
            w.clear();
        } else {
            w.push_back(c);
        }
    }
    if (!w.empty()) out.push_back(std::move(w));
    return out;
}

std::u32string joined(const std::vector<std::u32string>& ws, size_t from, size_t to) {
    std::u32string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from) s.push_back(U' ');
        s += ws[i];
    }
    return s;
}

// Fills lines up to maxWidth, in reading order.
std::vector<std::u32string> fillLines(const std::vector<std::u32string>& ws, bool rtl, float maxWidth,
                                      const std::function<float(std::u32string_view)>& widthOf) {
    std::vector<std::u32string> out;
    if (!rtl) {
        size_t start = 0;
        while (start < ws.size()) {
            // The first word is taken unmeasured, so one wider than maxWidth still gets a line and
            // the loop moves on.
            size_t end = start + 1;
            while (end < ws.size() && widthOf(joined(ws, start, end + 1)) <= maxWidth) ++end;
            out.push_back(joined(ws, start, end));
            start = end;
        }
        return out;
    }
    // Visual order: take words from the right end for each line.
    size_t end = ws.size();
    // For the visual order "C B A" with room for two words, this gives "B A" first and then "C".
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && widthOf(joined(ws, start - 1, end)) <= maxWidth) --start;
        out.push_back(joined(ws, start, end));
        end = start;
    }
    return out;
}

void wrapParagraph(std::u32string_view paragraph, float maxWidth,
                   const std::function<float(std::u32string_view)>& widthOf, std::vector<std::u32string>& out) {
    // A paragraph that fits keeps its own spacing; one that is wrapped has its runs of spaces
    // reduced to one.
    if (widthOf(paragraph) <= maxWidth) {
        out.emplace_back(paragraph);
        return;
    }
    std::vector<std::u32string> ws = words(paragraph);
    if (ws.empty()) {
        // A paragraph of nothing but spaces still yields a line, so the lines after it keep their
        // place.
        out.emplace_back();
        return;
    }
    bool rtl = std::any_of(paragraph.begin(), paragraph.end(), isRightToLeftLetter);
    std::vector<std::u32string> lines = fillLines(ws, rtl, maxWidth, widthOf);
    // As even as the lines can be: the narrowest width that needs no more of them, so
    // that no word is left alone on a last line when a fuller one can take it.
    if (lines.size() > 1) {
        // Throughout the search hi is a width that needs no more lines than maxWidth does. Four
        // words of 40 with spaces of 10 fill 140 as three and one; the search closes in on 90,
        // which gives two and two. Twelve halvings leave an error of maxWidth / 4096.
        float lo = 0, hi = maxWidth;
        for (int step = 0; step < 12; ++step) {
            float mid = (lo + hi) / 2;
            if (fillLines(ws, rtl, mid, widthOf).size() <= lines.size()) hi = mid;
            else lo = mid;
        }
        lines = fillLines(ws, rtl, hi, widthOf);
    }
    out.insert(out.end(), lines.begin(), lines.end());
}
}  // namespace

std::vector<std::u32string> wrapLines(std::u32string_view text, float maxWidth,
                                      const std::function<float(std::u32string_view)>& widthOf) {
    std::vector<std::u32string> out;
    size_t start = 0;
    while (true) {
        // A line break at the very end leaves an empty last paragraph, so "a\n" gives two lines,
        // and an empty text gives one.
        size_t end = text.find(U'\n', start);
        std::u32string_view paragraph = text.substr(start, end == std::u32string_view::npos ? end : end - start);
        wrapParagraph(paragraph, maxWidth, widthOf, out);
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace engine
