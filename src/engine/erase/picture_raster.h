#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/erase/picture_check.h"
#include "engine/erase/pixel_image.h"

namespace engine {

// Either a decoded picture or a message that names the file and what was wrong with it.
using PictureResult = Result<PixelImage>;

// Decodes an SVG or PNG (anything SDL_image reads) into RGBA pixels of the given size.
// SVGs are rendered at that size; bitmaps are scaled bilinearly. A size of 0 means "native"
// when both are 0, or "keep the aspect ratio" when only one is 0. Needs no video subsystem.
// Failures are logged as a warning and returned; nothing is thrown.
// The file is read whole (bounded) and its header checked before anything is decoded.
PictureResult rasterisePicture(const std::string& path, int width = 0, int height = 0);
// The same for a picture already in memory; name is for messages.
PictureResult rasterisePictureBytes(std::string_view bytes, const std::string& name, int width = 0, int height = 0);
// Decoders that set themselves up at their first use do so here, on the calling thread;
// call once before decoding on other threads.
void prepareDecodersForThreads();

// Both without the log line, for callers that report the failure themselves.
PictureResult rasterisePictureQuietly(const std::string& path, int width = 0, int height = 0);
PictureResult rasterisePictureBytesQuietly(std::string_view bytes, const std::string& name, int width = 0,
                                           int height = 0);

}  // namespace engine
