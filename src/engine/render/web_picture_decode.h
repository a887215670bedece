#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/erase/picture_raster.h"

namespace engine {

// Pictures that come from the network are only ever PNG or JPEG.
enum class WebPictureKind { Png, Jpeg };

struct WebPictureHeader {
    WebPictureKind kind;
    int width;
    int height;
};

// The kind and the declared size, read from the file's own header without
// decoding anything; none when it is neither a PNG nor a JPEG or the header is cut short.
std::optional<WebPictureHeader> readWebPictureHeader(std::string_view bytes);

struct WebPictureLimits {
    int maxSide = 1024;                                  // pixels, across and down
    std::chrono::milliseconds cpu{1000};                 // of the decoding thread
    std::shared_ptr<const std::atomic<bool>> abandoned;  // raised: stop, nobody waits
};

// Decodes a downloaded PNG or JPEG into RGBA pixels. Its declared size is checked
// against maxSide before a single pixel is made, so a small file that claims to be
// huge costs nothing; the decoders themselves are bounded in chunks, scans and CPU
// time. A refusal names the limit. Safe to call off the main thread; logs nothing.
PictureResult decodeWebPicture(std::string_view bytes, const WebPictureLimits& limits);
PictureResult decodeWebPicture(std::string_view bytes, int maxSide);

}  // namespace engine
