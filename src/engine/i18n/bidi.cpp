#include "engine/i18n/bidi.h"

#include <fribidi.h>

#include <vector>

#include "engine/core/utf8.h"

namespace engine {

namespace {
// Only the order: letters keep their own codes (the renderer shapes them with HarfBuzz),
// marks stay right after their letter once a run is read back, and brackets are mirrored
// by the shaper, not here.
std::u32string visualLine(const std::u32string& line, bool rtl) {
    if (line.empty()) return line;
    const auto len = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    fribidi_get_bidi_types(chars.data(), len, types.data());
    fribidi_get_bracket_types(chars.data(), len, types.data(), brackets.data());
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) return line;
    if (fribidi_reorder_line(0, types.data(), len, 0, base, levels.data(), chars.data(), nullptr) == 0) return line;
    return std::u32string(chars.begin(), chars.end());
}
}  // namespace

std::string prepareRightToLeft(std::string_view logicalText, bool rightToLeftParagraph) {
    std::u32string text = decodeUtf8(logicalText);
    std::u32string result;
    result.reserve(text.size());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        result += visualLine(text.substr(start, end - start), rightToLeftParagraph);
        if (end == text.size()) break;
        result.push_back(U'\n');
        start = end + 1;
    }
    return encodeUtf8(result);
}

bool hasRightToLeftLetters(std::string_view text) {
    for (char32_t c : decodeUtf8(text))
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) return true;
    return false;
}

}  // namespace engine
