#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/erase/pixel_image.h"

namespace engine {

struct SvgSize {
    int width = 0;
    int height = 0;
};

// Draws an SVG stretched to target (already checked against the limits) from
// its declared native size, as straight RGBA. The desktop draws with librsvg;
// a web page with the browser's own renderer. On failure, what went wrong
// (the caller adds the picture's name).
Result<PixelImage> drawSvg(std::string_view bytes, const std::string& path, SvgSize target, SvgSize native);

}  // namespace engine
