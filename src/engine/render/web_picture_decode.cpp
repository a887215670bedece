/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels, checking the size in the header before
 * any decoding. readWebPictureHeader tries the PNG layout, then walks the JPEG segments.
 * decodeWebPicture refuses unknown kinds, empty sizes and sides above maxSide, and picks the
 * decoder by the kind found. It then compares the decoded size with the declared one and copies
 * the rows out. Each failure comes back as a Failure with its reason.
 */
#include "engine/render/web_picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// The image loaders used below leave the stream open, so its owner closes it on each way out.
struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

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

std::optional<WebPictureHeader> jpegHeader(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    // Walk the segments up to the first frame header, which holds the size.
    std::size_t at = 2;
    // Each step needs four bytes: two for the marker and two for the length after it.
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length of their own
            at += 2;
            continue;
        }
        const std::uint32_t length = bigEndian(b, at + 2, 2);
        // The length counts its own two bytes, so a smaller value cannot be valid.
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // A frame header holds marker, length, one byte of precision, then height at 5 and
            // width at 7, so it needs nine bytes.
            if (at + 9 > b.size()) return std::nullopt;
            return WebPictureHeader{WebPictureKind::Jpeg, static_cast<int>(bigEndian(b, at + 7, 2)),
                                    static_cast<int>(bigEndian(b, at + 5, 2))};
        }
        // The marker's two bytes are not part of the length: from 2, a segment of length 16 leads
        // to 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WebPictureHeader> readWebPictureHeader(std::string_view bytes) {
    if (auto png = pngHeader(bytes)) return png;
    return jpegHeader(bytes);
}

PictureResult decodeWebPicture(std::string_view bytes, int maxSide) {
    const std::optional<WebPictureHeader> header = readWebPictureHeader(bytes);
    if (!header) return Failure{"not a PNG or JPEG picture"};
    const std::string declared = std::to_string(header->width) + "x" + std::to_string(header->height);
    if (header->width < 1 || header->height < 1) return Failure{"it declares an empty size, " + declared};
    if (header->width > maxSide || header->height > maxSide)
        return Failure{"it declares " + declared + " pixels, more than " + std::to_string(maxSide) + "x" +
                       std::to_string(maxSide)};
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Failure{"the file is too large"};
    // The stream refers to the caller's bytes without copying them, so they have to stay alive
    // until decoding is done.
    std::unique_ptr<SDL_RWops, RwCloser> rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return Failure{std::string("cannot read it (") + SDL_GetError() + ")"};
    Surface decoded(header->kind == WebPictureKind::Png ? IMG_LoadPNG_RW(rw.get()) : IMG_LoadJPG_RW(rw.get()));
    if (!decoded) return Failure{std::string("it does not decode (") + IMG_GetError() + ")"};
    // The decoder must have made what the header promised, nothing larger.
    if (decoded->w != header->width || decoded->h != header->height)
        return Failure{"it decodes to another size than it declares"};
    // RGBA32 means the bytes R, G, B, A in memory order on any processor, whatever format the
    // decoder chose.
    Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Failure{std::string("cannot convert it (") + SDL_GetError() + ")"};
    PixelImage picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    // Copied row by row because the surface's pitch may be larger than width * 4, while the result
    // has no padding.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    return picture;
}

}  // namespace engine
