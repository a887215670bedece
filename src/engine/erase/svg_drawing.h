#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A browser decodes SVG pictures beside the frames, not when drawSvg asks, and a picture is
// drawn only once ready. prepareSvgPictures puts files at the front of its queue, in their
// order; svgPicturesReady tells whether all can be drawn at once, and asks for those that
// cannot first. On the desktop every picture is ready at any time.
void prepareSvgPictures(const std::vector<std::string>& paths);
bool svgPicturesReady(const std::vector<std::string>& paths);

}  // namespace engine
