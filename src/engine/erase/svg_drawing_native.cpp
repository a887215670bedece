#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <memory>

#include "engine/erase/straight_alpha.h"
#include "engine/erase/svg_drawing.h"

namespace engine {

namespace {
struct GObjectUnref {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

// librsvg through cairo: an order of magnitude faster than SDL_image's
// rasteriser at the sizes levels use, so a level goes in place without a pause.
Result<PixelImage> drawSvg(std::string_view bytes, const std::string&, SvgSize target, SvgSize native) {
    const double nativeW = native.width, nativeH = native.height;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error));
    if (!handle) {
        std::string why = error ? error->message : "unknown fault";
        if (error) g_error_free(error);
        return Failure{"not a readable picture (" + why + ")"};
    }

    std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width, target.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return Failure{"no memory to draw it"};
    {
        std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
        // Stretched to the target like a bitmap would be, whatever the picture's own aspect.
        cairo_scale(cr.get(), target.width / nativeW, target.height / nativeH);
        const RsvgRectangle viewport{0, 0, nativeW, nativeH};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            std::string why = error ? error->message : "unknown fault";
            if (error) g_error_free(error);
            return Failure{"cannot be drawn (" + why + ")"};
        }
    }
    cairo_surface_flush(surface.get());
    // Cairo keeps premultiplied native-endian ARGB words; the picture is straight RGBA bytes.
    PixelImage image;
    image.width = target.width;
    image.height = target.height;
    image.rgba.resize(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < target.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        straightFromPremultiplied(row, static_cast<std::size_t>(target.width),
                                  image.rgba.data() + static_cast<std::size_t>(y) * target.width * 4);
    }
    return image;
}

// librsvg draws as it is asked: nothing to get ready ahead.
void prepareSvgPictures(const std::vector<std::string>&) {}
bool svgPicturesReady(const std::vector<std::string>&) { return true; }

}  // namespace engine
