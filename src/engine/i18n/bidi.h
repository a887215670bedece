#pragma once

#include <string>
#include <string_view>

namespace engine {

// A right-to-left text (logical order, as written in a translation) made
// ready for a renderer that draws left to right: Arabic letters take their
// joined presentation forms, and each line is reordered into visual order.
// Runs of digits and embedded Latin words keep their own reading order.
std::string prepareRightToLeft(std::string_view logicalText);

}  // namespace engine
