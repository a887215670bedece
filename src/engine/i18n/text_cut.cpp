#include "engine/i18n/text_cut.h"

#include "engine/core/utf8.h"

namespace engine {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Code points that never start a character of their own: combining marks of the scripts the
// game shows and the common ones, the joiners, variation selectors and skin-tone modifiers.
bool staysWithPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963 || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           c == 0x200C || c == kZeroWidthJoiner || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

// Where the character that starts at `at` ends, and how many code points it holds.
std::size_t characterEnd(std::string_view text, std::size_t at, std::size_t& codePoints) {
    codePoints = 0;
    bool joined = true;  // the first code point always belongs
    while (at < text.size()) {
        const Utf8Step step = readUtf8At(text, at);
        if (step.length == 0) return codePoints == 0 ? at + 1 : at;  // a stray byte stands alone
        if (!joined && !staysWithPrevious(step.codePoint)) return at;
        // After a joiner the next code point is part of the same character (emoji sequences).
        joined = step.codePoint == kZeroWidthJoiner;
        ++codePoints;
        at += step.length;
        if (codePoints > kLongestCharacter) return at;  // too long to keep; no need to find its end
    }
    return at;
}

}  // namespace

std::string cutToCharacters(std::string_view utf8, std::size_t maxCharacters) {
    std::size_t end = 0;
    for (std::size_t count = 0; count < maxCharacters && end < utf8.size(); ++count) {
        std::size_t codePoints = 0;
        const std::size_t next = characterEnd(utf8, end, codePoints);
        if (codePoints > kLongestCharacter) break;
        end = next;
    }
    return std::string(utf8.substr(0, end));
}

}  // namespace engine
