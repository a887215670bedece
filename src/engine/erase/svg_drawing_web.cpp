#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/erase/sdl_handles.h"
#include "engine/erase/svg_drawing.h"

// The page decodes the shipped SVGs with the browser's own renderer (web_prerun.js);
// drawing a decoded picture to a canvas is then immediate, at any size, and matches
// the desktop's drawing.
EM_JS(int, rubout_draw_decoded_svg, (const char* path, int width, int height, std::uint8_t* out), {
    var svg = Module.ruboutSvg;
    var picture = svg && svg.pictures[UTF8ToString(path)];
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

// Paths one to a line.
EM_JS(void, rubout_prepare_svgs, (const char* paths), {
    if (Module.ruboutSvg) Module.ruboutSvg.prepare(UTF8ToString(paths).split("\n"));
});

EM_JS(int, rubout_svgs_ready, (const char* paths), {
    var svg = Module.ruboutSvg;
    if (!svg) return 1;
    var missing = UTF8ToString(paths).split("\n").filter(function(path) { return !svg.ready(path); });
    if (missing.length == 0) return 1;
    svg.prepare(missing);
    return 0;
});

namespace engine {

namespace {

// A picture the page could not decode, or does not know (not shipped, or changed since): SDL_image's
// own SVG drawing, which lacks some gradients and clip paths.
Result<PixelImage> drawWithSdlImage(std::string_view bytes, const std::string& path, SvgSize target) {
    logWarning("picture \"" + path + "\" was not decoded by the page; drawn by the simpler SVG renderer");
    RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return Failure{std::string("cannot open (") + SDL_GetError() + ")"};
    SurfacePtr drawn(IMG_LoadSizedSVG_RW(rw.get(), target.width, target.height));
    if (!drawn) return Failure{std::string("not a readable picture (") + IMG_GetError() + ")"};
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Failure{std::string("cannot convert to RGBA (") + SDL_GetError() + ")"};
    SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, target.width, target.height, 32, SDL_PIXELFORMAT_RGBA32));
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

// The page knows its pictures by their absolute paths.
std::string pageKey(const std::string& path) {
    std::error_code ec;
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

std::string pageKeys(const std::vector<std::string>& paths) {
    std::string lines;
    for (const std::string& path : paths) {
        if (!lines.empty()) lines += '\n';
        lines += pageKey(path);
    }
    return lines;
}

}  // namespace

void prepareSvgPictures(const std::vector<std::string>& paths) {
    if (!paths.empty()) rubout_prepare_svgs(pageKeys(paths).c_str());
}

bool svgPicturesReady(const std::vector<std::string>& paths) {
    return paths.empty() || rubout_svgs_ready(pageKeys(paths).c_str()) == 1;
}

Result<PixelImage> drawSvg(std::string_view bytes, const std::string& path, SvgSize target, SvgSize) {
    const std::string key = pageKey(path);
    PixelImage image;
    image.width = target.width;
    image.height = target.height;
    image.rgba.resize(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 4);
    if (rubout_draw_decoded_svg(key.c_str(), target.width, target.height, image.rgba.data())) return image;
    // Drawn now it would be drawn wrong; the callers wait for svgPicturesReady.
    if (!svgPicturesReady({path})) return Failure{"the browser has not decoded it yet"};
    return drawWithSdlImage(bytes, path, target);
}

}  // namespace engine
