#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Letters of right-to-left scripts, presentation forms included.
bool isRightToLeftLetter(char32_t c);

// Breaks a text into lines no wider than maxWidth, at spaces and at its own
// line breaks; a word wider than maxWidth gets a line to itself. A line of
// right-to-left text comes in visual order (see prepareRightToLeft), so its
// first words are at its right end: such lines are filled from the right, and
// the first line still holds the words read first.
std::vector<std::u32string> wrapLines(std::u32string_view text, float maxWidth,
                                      const std::function<float(std::u32string_view)>& widthOf);

}  // namespace engine
