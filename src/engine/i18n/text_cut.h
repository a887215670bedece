#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A character as a reader sees it: a letter with the marks, joiners and selectors that
// stay with it. No writing needs more than this many code points for one of them.
inline constexpr std::size_t kLongestCharacter = 16;

// The first maxCharacters characters of a UTF-8 text from outside, cut only between two
// characters, never inside one's bytes or its combining sequence. A character longer than
// kLongestCharacter code points ends the text before it. Malformed bytes count as one
// character each, as the screen shows them.
std::string cutToCharacters(std::string_view utf8, std::size_t maxCharacters);

}  // namespace engine
