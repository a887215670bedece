#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine {

bool isRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

namespace {
std::vector<std::u32string> words(std::u32string_view line) {
    std::vector<std::u32string> out;
    std::u32string w;
    for (char32_t c : line) {
        if (c == U' ') {
            if (!w.empty()) out.push_back(std::move(w));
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

void wrapParagraph(std::u32string_view paragraph, float maxWidth,
                   const std::function<float(std::u32string_view)>& widthOf, std::vector<std::u32string>& out) {
    if (widthOf(paragraph) <= maxWidth) {
        out.emplace_back(paragraph);
        return;
    }
    std::vector<std::u32string> ws = words(paragraph);
    if (ws.empty()) {
        out.emplace_back();
        return;
    }
    bool rtl = std::any_of(paragraph.begin(), paragraph.end(), isRightToLeftLetter);
    if (!rtl) {
        size_t start = 0;
        while (start < ws.size()) {
            size_t end = start + 1;
            while (end < ws.size() && widthOf(joined(ws, start, end + 1)) <= maxWidth) ++end;
            out.push_back(joined(ws, start, end));
            start = end;
        }
        return;
    }
    // Visual order: take words from the right end for each line.
    size_t end = ws.size();
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && widthOf(joined(ws, start - 1, end)) <= maxWidth) --start;
        out.push_back(joined(ws, start, end));
        end = start;
    }
}
}  // namespace

std::vector<std::u32string> wrapLines(std::u32string_view text, float maxWidth,
                                      const std::function<float(std::u32string_view)>& widthOf) {
    std::vector<std::u32string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        std::u32string_view paragraph = text.substr(start, end == std::u32string_view::npos ? end : end - start);
        wrapParagraph(paragraph, maxWidth, widthOf, out);
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace engine
