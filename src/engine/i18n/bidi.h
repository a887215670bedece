#pragma once

#include <string>
#include <string_view>

namespace engine {

// A right-to-left text (logical order, as written in a translation) made
// ready for a renderer that draws left to right: Arabic letters take their
// joined presentation forms, and each line is reordered into visual order.
// Runs of digits and embedded Latin words keep their own reading order.
// A text of a left-to-right language that quotes a right-to-left word takes
// rightToLeftParagraph false: the word is joined and turned, the line is not.
std::string prepareRightToLeft(std::string_view logicalText, bool rightToLeftParagraph = true);

// Whether a text holds letters of a right-to-left script (Arabic, Hebrew, ...).
bool hasRightToLeftLetters(std::string_view text);

}  // namespace engine
