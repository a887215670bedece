#pragma once

#include <string>
#include <string_view>

namespace engine {

// A right-to-left text (logical order, as written in a translation) made
// ready for display: each line is reordered into visual order by FriBidi, and
// nothing else. Letters keep their own codes: the renderer reads each
// right-to-left run back and has HarfBuzz join and place it (see
// renderTextSurface). Runs of digits and embedded Latin words keep their own
// reading order.
// A text of a left-to-right language that quotes a right-to-left word takes
// rightToLeftParagraph false: the word is joined and turned, the line is not.
std::string prepareRightToLeft(std::string_view logicalText, bool rightToLeftParagraph = true);

// Whether a text holds letters of a right-to-left script (Arabic, Hebrew, ...).
bool hasRightToLeftLetters(std::string_view text);

}  // namespace engine
