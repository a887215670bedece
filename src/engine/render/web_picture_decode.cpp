#include "engine/render/web_picture_decode.h"

#include <cstdint>
#include <cstring>

#include "engine/render/web_jpeg_decode.h"
#include "engine/render/web_png_decode.h"

namespace engine {

namespace {

// Does no bounds check: callers make sure that at + bytes lies within b. The bytes 01 2C read as
// 300; the cast to unsigned char keeps bytes from 80 up from being sign-extended.
std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::optional<WebPictureHeader> pngHeader(std::string_view b) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || b.substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    // Such a side would not fit an int, so both are reported as the largest int, which the maxSide
    // check refuses for any smaller limit.
    if (w > INT32_MAX || h > INT32_MAX) return WebPictureHeader{WebPictureKind::Png, INT32_MAX, INT32_MAX};
    return WebPictureHeader{WebPictureKind::Png, static_cast<int>(w), static_cast<int>(h)};
}

// C4, C8 and CC lie within the range but are not frame headers: they mark Huffman tables, a
// reserved extension and arithmetic coding conditions.
bool isStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool hasNoLength(unsigned char marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// Walks the markers as libjpeg reads them, up to the first frame header, which holds the
// size: bytes between segments are skipped, a stuffed FF 00 is no marker, FF FF is fill.
std::optional<WebPictureHeader> jpegHeader(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    for (;;) {
        while (at < b.size() && static_cast<unsigned char>(b[at]) != 0xFF) ++at;
        while (at < b.size() && static_cast<unsigned char>(b[at]) == 0xFF) ++at;
        if (at >= b.size()) return std::nullopt;
        const auto marker = static_cast<unsigned char>(b[at++]);
        if (marker == 0x00 || hasNoLength(marker)) continue;
        // A second start of image, the end of it or a scan before any frame: libjpeg stops there too.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (at + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = bigEndian(b, at, 2);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (at + 7 > b.size()) return std::nullopt;
            return WebPictureHeader{WebPictureKind::Jpeg, static_cast<int>(bigEndian(b, at + 5, 2)),
                                    static_cast<int>(bigEndian(b, at + 3, 2))};
        }
        at += length;
    }
}

}  // namespace

std::optional<WebPictureHeader> readWebPictureHeader(std::string_view bytes) {
    if (auto png = pngHeader(bytes)) return png;
    return jpegHeader(bytes);
}

PictureResult decodeWebPicture(std::string_view bytes, const WebPictureLimits& limits) {
    const std::optional<WebPictureHeader> header = readWebPictureHeader(bytes);
    if (!header) return Failure{"not a PNG or JPEG picture"};
    const std::string declared = std::to_string(header->width) + "x" + std::to_string(header->height);
    if (header->width < 1 || header->height < 1) return Failure{"it declares an empty size, " + declared};
    const int maxSide = limits.maxSide;
    if (header->width > maxSide || header->height > maxSide)
        return Failure{"it declares " + declared + " pixels, more than " + std::to_string(maxSide) + "x" +
                       std::to_string(maxSide)};
    const DecodeBudget budget(limits.cpu, limits.abandoned);
    PictureResult decoded = header->kind == WebPictureKind::Png ? decodeWebPng(bytes, maxSide, budget)
                                                                : decodeWebJpeg(bytes, maxSide, budget);
    if (!decoded) return decoded;
    // The decoder must have made what the header promised, nothing larger.
    if (decoded.value().width != header->width || decoded.value().height != header->height)
        return Failure{"it decodes to another size than it declares"};
    return decoded;
}

PictureResult decodeWebPicture(std::string_view bytes, int maxSide) {
    WebPictureLimits limits;
    limits.maxSide = maxSide;
    return decodeWebPicture(bytes, limits);
}

}  // namespace engine
