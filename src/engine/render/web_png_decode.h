#pragma once

#include <cstddef>
#include <string_view>

#include "engine/erase/picture_raster.h"
#include "engine/render/decode_budget.h"

namespace engine {

// Limits of libpng itself for a downloaded PNG: ancillary chunks (text, palettes, unknown
// ones) kept at most this many, and none of them read or unpacked past this many bytes.
inline constexpr int kMostAncillaryChunks = 32;
inline constexpr std::size_t kLargestAncillaryChunk = 512 * 1024;

// Decodes a PNG whose declared size was already checked; refuses with a reason that
// names the limit it broke. Safe off the main thread; logs nothing.
PictureResult decodeWebPng(std::string_view bytes, int maxSide, const DecodeBudget& budget);

}  // namespace engine
