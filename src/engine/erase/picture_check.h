#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// Largest picture we agree to build; protects against a file or a level asking for absurd sizes.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;
// Largest picture file read at all.
inline constexpr std::size_t kMaxPictureFileBytes = 8u << 20;
// SVG parsing and drawing costs follow the text and its elements; these keep one picture's
// decoding within a frame's worth of time.
inline constexpr std::size_t kMaxSvgBytes = 256u << 10;
inline constexpr int kMaxSvgElements = 4000;

// What a picture file says about itself, read without decoding it.
struct PictureHeader {
    enum class Format { Png, Svg };
    Format format = Format::Png;
    // The declared size; 0 when an SVG declares none (it is then drawn at the size asked for).
    int width = 0;
    int height = 0;
};

// The header, or what is wrong with the picture.
using PictureCheck = Result<PictureHeader>;

// Reads the format and declared size from the first bytes and checks them against the
// limits above. Costs the header for a PNG and one pass over the text for an SVG.
PictureCheck checkPictureBytes(std::string_view bytes);

// The same for a file: a regular file of at most kMaxPictureFileBytes.
PictureCheck checkPictureFile(const std::string& path);

// The same for a path whose last part is no link and that opens as a regular file;
// nothing for anything else (a link, a folder, a missing or unreadable file), which
// the caller looks at more closely. Spares a look-up of the path before the open.
std::optional<PictureCheck> checkPlainPictureFile(const std::string& path);

// Reads a whole picture file if it is a regular file within kMaxPictureFileBytes.
Result<std::string> readPictureFile(const std::string& path);

}  // namespace engine
