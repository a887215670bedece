#pragma once

#include <string_view>

#include "engine/erase/picture_raster.h"
#include "engine/render/decode_budget.h"

namespace engine {

// A progressive JPEG needs about ten scans; thousands only cost time.
inline constexpr int kMostJpegScans = 100;

// Decodes a JPEG whose declared size was already checked. libjpeg's own reading of the
// size is checked again before any pixel is made, and the scans are counted as they come.
// Safe off the main thread; logs nothing.
PictureResult decodeWebJpeg(std::string_view bytes, int maxSide, const DecodeBudget& budget);

}  // namespace engine
