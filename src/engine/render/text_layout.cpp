#include "engine/render/text_layout.h"

#include <algorithm>
#include <iterator>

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

// The words of a paragraph, each measured once: a line's width is the sum of its words and
// the spaces between them, so filling never measures a growing line again from its start.
struct MeasuredWords {
    std::vector<std::u32string> text;
    std::vector<float> width;
    float space = 0;
};

std::u32string joined(const std::vector<std::u32string>& ws, size_t from, size_t to) {
    std::u32string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from) s.push_back(U' ');
        s += ws[i];
    }
    return s;
}

// Where each line starts, filling up to maxWidth in reading order. Visual order (right to
// left) takes the words from the right end for each line; the starts then run backwards.
std::vector<size_t> lineBreaks(const MeasuredWords& ws, bool rtl, float maxWidth) {
    std::vector<size_t> breaks;
    const size_t count = ws.text.size();
    if (!rtl) {
        size_t start = 0;
        while (start < count) {
            breaks.push_back(start);
            float used = ws.width[start];
            size_t end = start + 1;
            while (end < count && used + ws.space + ws.width[end] <= maxWidth) used += ws.space + ws.width[end++];
            start = end;
        }
        return breaks;
    }
    size_t end = count;
    while (end > 0) {
        size_t start = end - 1;
        float used = ws.width[start];
        while (start > 0 && used + ws.space + ws.width[start - 1] <= maxWidth) used += ws.space + ws.width[--start];
        breaks.push_back(start);
        end = start;
    }
    return breaks;
}

std::vector<std::u32string> fillLines(const MeasuredWords& ws, bool rtl, float maxWidth) {
    std::vector<size_t> breaks = lineBreaks(ws, rtl, maxWidth);
    std::vector<std::u32string> out;
    out.reserve(breaks.size());
    size_t rtlEnd = ws.text.size();
    for (size_t i = 0; i < breaks.size(); ++i) {
        if (rtl) {
            out.push_back(joined(ws.text, breaks[i], rtlEnd));
            rtlEnd = breaks[i];
        } else {
            out.push_back(joined(ws.text, breaks[i], i + 1 < breaks.size() ? breaks[i + 1] : ws.text.size()));
        }
    }
    return out;
}

void wrapParagraph(std::u32string_view paragraph, float maxWidth,
                   const std::function<float(std::u32string_view)>& widthOf, std::vector<std::u32string>& out) {
    if (widthOf(paragraph) <= maxWidth) {
        out.emplace_back(paragraph);
        return;
    }
    MeasuredWords ws;
    ws.text = words(paragraph);
    if (ws.text.empty()) {
        out.emplace_back();
        return;
    }
    ws.width.reserve(ws.text.size());
    for (const std::u32string& w : ws.text) ws.width.push_back(widthOf(w));
    ws.space = widthOf(U" ");
    bool rtl = std::any_of(paragraph.begin(), paragraph.end(), isRightToLeftLetter);
    size_t lineCount = lineBreaks(ws, rtl, maxWidth).size();
    // As even as the lines can be: the narrowest width that needs no more of them, so
    // that no word is left alone on a last line when a fuller one can take it.
    float width = maxWidth;
    if (lineCount > 1) {
        float lo = 0;
        for (int step = 0; step < 12; ++step) {
            float mid = (lo + width) / 2;
            if (lineBreaks(ws, rtl, mid).size() <= lineCount) width = mid;
            else lo = mid;
        }
    }
    std::vector<std::u32string> lines = fillLines(ws, rtl, width);
    out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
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
