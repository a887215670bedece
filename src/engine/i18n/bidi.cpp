#include "engine/i18n/bidi.h"

#include <fribidi.h>

#include <vector>

#include "engine/i18n/utf8.h"

namespace engine {

namespace {
std::u32string visualLine(const std::u32string& line) {
    if (line.empty()) return line;
    std::vector<FriBidiChar> in(line.begin(), line.end());
    std::vector<FriBidiChar> out(in.size() + 1, 0);
    FriBidiParType base = FRIBIDI_PAR_RTL;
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

std::string prepareRightToLeft(std::string_view logicalText) {
    std::u32string text = decodeUtf8(logicalText);
    std::u32string result;
    result.reserve(text.size());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        result += visualLine(text.substr(start, end - start));
        if (end == text.size()) break;
        result.push_back(U'\n');
        start = end + 1;
    }
    return encodeUtf8(result);
}

}  // namespace engine
