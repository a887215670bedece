#pragma once

#include <string>
#include <string_view>

namespace engine {

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD, so text from
// a data file can never make the reader run past its end.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace engine
