#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/erase/pixel_image.h"

namespace engine {

// Either a decoded picture or a message that names the file and what was wrong with it.
class PictureResult {
public:
    static PictureResult success(PixelImage picture);
    static PictureResult failure(std::string message);

    bool ok() const { return picture_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only valid when ok().
    const PixelImage& value() const& { return *picture_; }
    PixelImage&& value() && { return std::move(*picture_); }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    std::optional<PixelImage> picture_;
    std::string error_;
};

// Largest picture we agree to build; protects against a level file asking for absurd sizes.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

// Decodes an SVG or PNG (anything SDL_image reads) into RGBA pixels of the given size.
// SVGs are rendered at that size; bitmaps are scaled bilinearly. A size of 0 means "native"
// when both are 0, or "keep the aspect ratio" when only one is 0. Needs no video subsystem.
// Failures are logged as a warning and returned; nothing is thrown.
PictureResult rasterisePicture(const std::string& path, int width = 0, int height = 0);

}  // namespace engine
