#include "engine/i18n/bidi.h"

#include <fribidi.h>

#include <vector>

#include "engine/i18n/utf8.h"

namespace engine {

namespace {
std::u32string visualLine(const std::u32string& line, bool rtl) {
    if (line.empty()) return line;
    std::vector<FriBidiChar> in(line.begin(), line.end());
    std::vector<FriBidiChar> out(in.size() + 1, 0);
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Shapes (joining forms, lam-alef ligatures, mirrored brackets) and reorders.
    if (fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, out.data(), nullptr, nullptr,
                        nullptr) == 0)
        return line;
    // Ligatures leave their second half as a zero-width placeholder; drop it.
    std::u32string visual;
    visual.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        if (out[i] != FRIBIDI_CHAR_FILL) visual.push_back(out[i]);
    return visual;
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
