#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// One code point of a UTF-8 text: its value and the bytes it takes. A malformed sequence
// reads as U+FFFD with length 0, and the reader goes on at the next byte.
struct Utf8Step {
    char32_t codePoint;
    std::size_t length;
};
Utf8Step readUtf8At(std::string_view text, std::size_t at);

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD, so text from
// a data file can never make the reader run past its end.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace engine
