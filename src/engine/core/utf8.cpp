/*
 * Converts text between UTF-8 bytes and code points, putting U+FFFD in place of what cannot be
 * represented instead of failing. Decoding repeats one bounds-checked step along the text, while
 * encoding chooses the byte count from each value. Nothing is kept between calls.
 */
#include "engine/core/utf8.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

// The caller keeps at below text.size(), since the lead byte is read unchecked. Length 0 tells a
// malformed sequence from a genuine U+FFFD, which has length 3.
Utf8Step readUtf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0, smallest = 0;
    // smallest is the least value that needs this length: C0 80 would give 0, below 0x80, and is
    // refused.
    if ((lead & 0xE0) == 0xC0) length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    else return {kReplacement, 0};
    if (text.size() - at < length) return {kReplacement, 0};  // cut short at the end of the text
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {kReplacement, 0};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are refused.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {kReplacement, 0};
    return {codePoint, length};
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const Utf8Step step = readUtf8At(s, i);
        out.push_back(step.codePoint);
        // Without the forced single byte, a malformed step would loop forever. A text ending in E2
        // 82 yields two U+FFFD.
        i += step.length == 0 ? 1 : step.length;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) {
        // Replaced before the length is chosen, so four bytes always suffice.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // U+1F600 becomes F0 9F 98 80.
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
