/*
 * Turns a picture file, or its bytes, into RGBA pixels at a requested size. All entry points end
 * in rasterisePictureBytesQuietly(), which checks the requested size and the header before it
 * decodes anything. An SVG is then drawn directly at the target size, while a PNG is decoded,
 * converted, scaled if needed and copied out. Failures come back as text naming the picture; the
 * Quietly functions leave logging to the caller, which lets them run on a worker thread, and the
 * other two log a warning themselves.
 */
#include "engine/erase/picture_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/erase/sdl_handles.h"
#include "engine/erase/svg_drawing.h"

namespace engine {

namespace {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

Failure fail(const std::string& path, const std::string& what) { return Failure{"picture \"" + path + "\": " + what}; }

PictureResult logged(PictureResult result) {
    if (!result) logWarning(result.error());
    return result;
}

std::string sizeText(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Both the sides and the area count: 8192x8192 passes the side limit but its 67,108,864 pixels
// exceed the area limit of 16,777,216. The product is taken in long long so that it cannot
// overflow an int.
bool withinLimits(Size size) {
    return size.width > 0 && size.height > 0 && size.width <= kMaxPictureSide && size.height <= kMaxPictureSide &&
           static_cast<long long>(size.width) * size.height <= kMaxPicturePixels;
}

// Fills in a 0 side from the native aspect ratio; both 0 means the native size.
Size resolveTarget(Size requested, Size native) {
    // The divisions below need native sides above 0, which both callers ensure.
    if (requested.width == 0 && requested.height == 0) return native;
    if (requested.width == 0) {
        // Example: height 50 with a native 200x100 gives width 100. The clamp keeps a thin picture
        // at least 1 pixel wide and stops a huge result at 8193, which fits an int and is still
        // refused by withinLimits().
        double w = std::round(static_cast<double>(requested.height) * native.width / native.height);
        return {static_cast<int>(std::clamp(w, 1.0, static_cast<double>(kMaxPictureSide) + 1)), requested.height};
    }
    if (requested.height == 0) {
        double h = std::round(static_cast<double>(requested.width) * native.height / native.width);
        return {requested.width, static_cast<int>(std::clamp(h, 1.0, static_cast<double>(kMaxPictureSide) + 1))};
    }
    return requested;
}

// Expects 4 bytes a pixel in RGBA order and a surface the caller has locked if it needs locking.
// Rows are copied one by one because the pitch may include padding, while the image has none.
PixelImage copyPixels(SDL_Surface& surface) {
    PixelImage image;
    image.width = surface.w;
    image.height = surface.h;
    const std::size_t rowBytes = static_cast<std::size_t>(surface.w) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(surface.h));
    const auto* source = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    source + static_cast<std::ptrdiff_t>(y) * surface.pitch, rowBytes);
    }
    return image;
}

// Brings any decoded surface to RGBA32 at the target size.
Result<SurfacePtr> toRgbaAt(SDL_Surface& decoded, Size target) {
    // Converted before scaling, because the stretch works on 32-bit surfaces of one and the same
    // format.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&decoded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Failure{std::string("cannot convert to RGBA (") + SDL_GetError() + ")"};
    if (Size{rgba->w, rgba->h} == target) return rgba;
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, target.width, target.height, 32, SDL_PIXELFORMAT_RGBA32));
    // A null surface ends the test before the stretch is called.
    if (!scaled || SDL_SoftStretchLinear(rgba.get(), nullptr, scaled.get(), nullptr) != 0)
        return Failure{std::string("cannot scale to ") + sizeText(target) + " (" + SDL_GetError() + ")"};
    return scaled;
}

// SVGs are drawn at the target size by the platform's renderer (svg_drawing.h).
PictureResult renderSvg(std::string_view bytes, const std::string& path, Size requested, Size declared) {
    // The size comes from what the header declares, never from the decoder's own idea of it,
    // which can differ (and be huge) for an odd viewBox.
    const bool given = requested.width > 0 && requested.height > 0;
    // With one side or none asked for, the rest must come from the declared size. Only a request
    // for both sides can do without it.
    if (!given && (declared.width <= 0 || declared.height <= 0))
        return fail(path, "not a readable picture (the SVG declares no size of its own)");
    // Without a declared size both sides were asked for, so the request serves as the native size
    // too.
    const Size native = declared.width > 0 && declared.height > 0 ? declared : requested;
    const Size target = resolveTarget(requested, native);
    if (!withinLimits(target)) return fail(path, "size " + sizeText(target) + " is too large");
    Result<PixelImage> drawn = drawSvg(bytes, path, {target.width, target.height}, {native.width, native.height});
    if (!drawn) return fail(path, drawn.error());
    return std::move(drawn).value();
}

}  // namespace

void prepareDecodersForThreads() {
    // Threads that arrive during the first call wait for it to finish, so none goes on with a
    // half-made set-up.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

PictureResult rasterisePicture(const std::string& path, int width, int height) {
    return logged(rasterisePictureQuietly(path, width, height));
}

PictureResult rasterisePictureBytes(std::string_view bytes, const std::string& name, int width, int height) {
    return logged(rasterisePictureBytesQuietly(bytes, name, width, height));
}

PictureResult rasterisePictureQuietly(const std::string& path, int width, int height) {
    const Result<std::string> bytes = readPictureFile(path);
    if (!bytes) return fail(path, bytes.error());
    return rasterisePictureBytesQuietly(bytes.value(), path, width, height);
}

PictureResult rasterisePictureBytesQuietly(std::string_view bytes, const std::string& path, int width, int height) {
    if (width < 0 || height < 0) return fail(path, "bad target size " + sizeText({width, height}));
    const Size requested{width, height};
    // A side of 0 is still to be derived, so 1 stands in for it: 0x9000 is refused as 1x9000,
    // while 0x100 passes for now. The derived size is checked again once it is known.
    if ((width > 0 || height > 0) && !withinLimits({width > 0 ? width : 1, height > 0 ? height : 1})) {
        return fail(path, "target size " + sizeText(requested) + " is too large");
    }
    // The declared size decides before any pixel is made.
    const PictureCheck check = checkPictureBytes(bytes);
    if (!check) return fail(path, check.error());

    if (check->format == PictureHeader::Format::Svg)
        return renderSvg(bytes, path, requested, {check->width, check->height});

    // SDL reads straight from the caller's bytes without copying them, so they must stay alive
    // until decoding is done.
    RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return fail(path, std::string("cannot open (") + SDL_GetError() + ")");
    // The 0 leaves the stream open, since rw owns it and closes it.
    SurfacePtr decoded(IMG_LoadTyped_RW(rw.get(), 0, "PNG"));
    if (!decoded) return fail(path, std::string("not a readable picture (") + IMG_GetError() + ")");

    const Size native{decoded->w, decoded->h};
    if (native.width <= 0 || native.height <= 0) return fail(path, "picture has zero size " + sizeText(native));
    const Size target = resolveTarget(requested, native);
    // A derived side can break the limits though the request passed. Example: width 200 for a
    // native 100x8000 asks for height 16000, which is clamped to 8193 and refused here, before the
    // scaled surface is made.
    if (!withinLimits(target)) return fail(path, "size " + sizeText(target) + " is too large");

    Result<SurfacePtr> converted = toRgbaAt(*decoded, target);
    if (!converted) return fail(path, converted.error());
    const SurfacePtr rgba = std::move(converted).value();
    // Some surfaces give valid pixel memory only while locked, so the lock spans the whole copy.
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    PixelImage image = copyPixels(*rgba);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return image;
}

}  // namespace engine
