#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Letters (and their marks) of right-to-left scripts, presentation forms included;
// not the Arabic-Indic digits, which read left to right.
bool isRightToLeftLetter(char32_t c);

// A stretch of one displayed line that is shaped in one direction. Right-to-left
// pieces hold their text in reading order again, ready for the shaper, which
// lays it out from the right.
struct DisplayPiece {
    std::u32string text;
    bool rightToLeft = false;
};

// Splits a line in visual order (as prepareRightToLeft gives it) into pieces, left
// to right on screen: each run of right-to-left letters, with the spaces and
// punctuation among and beside them, is read back into reading order.
std::vector<DisplayPiece> displayPieces(std::u32string_view visualLine);

// Breaks a text into lines no wider than maxWidth, at spaces and at its own
// line breaks; a word wider than maxWidth gets a line to itself. The lines of a
// paragraph are made as even as their number allows, so a last word is not left alone. A line of
// right-to-left text comes in visual order (see prepareRightToLeft), so its
// first words are at its right end: such lines are filled from the right, and
// the first line still holds the words read first.
std::vector<std::u32string> wrapLines(std::u32string_view text, float maxWidth,
                                      const std::function<float(std::u32string_view)>& widthOf);

}  // namespace engine
