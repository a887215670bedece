#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/erase/svg_drawing.h"

// The page decodes every shipped SVG with the browser's own renderer before
// main runs (web_prerun.js); drawing a decoded picture to a canvas is then
// immediate, at any size, and matches the desktop's drawing.
EM_JS(int, rubout_draw_decoded_svg, (const char* path, int width, int height, std::uint8_t* out), {
    var pictures = Module.ruboutSvgPictures;
    var picture = pictures && pictures[UTF8ToString(path)];
    if (!picture) return 0;
    var canvas = Module.ruboutSvgCanvas || (Module.ruboutSvgCanvas = document.createElement("canvas"));
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext("2d", {willReadFrequently : true});
    context.clearRect(0, 0, width, height);
    context.drawImage(picture, 0, 0, width, height);
    HEAPU8.set(context.getImageData(0, 0, width, height).data, out);
    return 1;
});

namespace engine {

namespace {

struct FallbackSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct FallbackRWopsCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// A picture the page did not decode (not shipped, or changed since): SDL_image's
// own SVG drawing, which lacks some gradients and clip paths.
Result<PixelImage> drawWithSdlImage(std::string_view bytes, const std::string& path, SvgSize target) {
    logWarning("picture \"" + path + "\" was not decoded by the page; drawn by the simpler SVG renderer");
    std::unique_ptr<SDL_RWops, FallbackRWopsCloser> rw(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return Failure{std::string("cannot open (") + SDL_GetError() + ")"};
    std::unique_ptr<SDL_Surface, FallbackSurfaceDeleter> drawn(
        IMG_LoadSizedSVG_RW(rw.get(), target.width, target.height));
    if (!drawn) return Failure{std::string("not a readable picture (") + IMG_GetError() + ")"};
    std::unique_ptr<SDL_Surface, FallbackSurfaceDeleter> rgba(
        SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Failure{std::string("cannot convert to RGBA (") + SDL_GetError() + ")"};
    std::unique_ptr<SDL_Surface, FallbackSurfaceDeleter> sized(
        SDL_CreateRGBSurfaceWithFormat(0, target.width, target.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sized || SDL_SoftStretchLinear(rgba.get(), nullptr, sized.get(), nullptr) != 0)
        return Failure{std::string("cannot scale (") + SDL_GetError() + ")"};
    PixelImage image;
    image.width = target.width;
    image.height = target.height;
    const std::size_t rowBytes = static_cast<std::size_t>(target.width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(target.height));
    const auto* source = static_cast<const std::uint8_t*>(sized->pixels);
    for (int y = 0; y < target.height; ++y)
        std::copy_n(source + static_cast<std::ptrdiff_t>(y) * sized->pitch, rowBytes,
                    image.rgba.data() + rowBytes * static_cast<std::size_t>(y));
    return image;
}

}  // namespace

Result<PixelImage> drawSvg(std::string_view bytes, const std::string& path, SvgSize target, SvgSize) {
    std::error_code ec;
    const std::string key = std::filesystem::absolute(path, ec).lexically_normal().string();
    PixelImage image;
    image.width = target.width;
    image.height = target.height;
    image.rgba.resize(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 4);
    if (rubout_draw_decoded_svg(key.c_str(), target.width, target.height, image.rgba.data())) return image;
    return drawWithSdlImage(bytes, path, target);
}

}  // namespace engine
