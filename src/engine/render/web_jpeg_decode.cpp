#include "engine/render/web_jpeg_decode.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// libjpeg leaves by longjmp from its error handler and from the progress monitor below, so
// what the reading function uses lives here, in the caller's frame.
struct JpegState {
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf leave{};
    const DecodeBudget* budget = nullptr;
    int maxSide = 0;
    std::string reason;
    jpeg_decompress_struct* cinfo = nullptr;
};

JpegState& stateOf(j_common_ptr cinfo) { return *static_cast<JpegState*>(cinfo->client_data); }

[[noreturn]] void onError(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    stateOf(cinfo).reason = std::string("it does not decode (") + message + ")";
    std::longjmp(stateOf(cinfo).leave, 1);
}

void quietly(j_common_ptr, int) {}

// Called by libjpeg between pieces of work: as each scan of a progressive picture is read, and per row.
void onProgress(j_common_ptr cinfo) {
    JpegState& state = stateOf(cinfo);
    if (state.cinfo->input_scan_number > kMostJpegScans) {
        state.reason = "it holds more than " + std::to_string(kMostJpegScans) + " scans";
        std::longjmp(state.leave, 1);
    }
    if (state.budget->spent()) {
        state.reason = state.budget->reason();
        std::longjmp(state.leave, 1);
    }
}

// Print-ready pictures come as CMYK, which libjpeg does not turn into RGB itself. Adobe's
// files (nearly all of them) store the inks inverted.
void cmykToRgba(JSAMPROW row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x) {
        unsigned char* p = row + static_cast<std::size_t>(x) * 4;
        const unsigned k = inverted ? p[3] : 255u - p[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? p[c] : 255u - p[c];
            p[c] = static_cast<unsigned char>(ink * k / 255u);
        }
        p[3] = 255;
    }
}

bool readInto(JpegState& state, jpeg_decompress_struct& cinfo, std::string_view bytes, PixelImage& picture) {
    if (setjmp(state.leave)) return false;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    const auto side = static_cast<JDIMENSION>(state.maxSide);
    if (cinfo.image_width > side || cinfo.image_height > side) {
        state.reason = "its frame is " + std::to_string(cinfo.image_width) + "x" + std::to_string(cinfo.image_height) +
                       " pixels, more than " + std::to_string(side) + "x" + std::to_string(side);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    picture.width = static_cast<int>(cinfo.output_width);
    picture.height = static_cast<int>(cinfo.output_height);
    const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) * 4;
    if (cinfo.output_components != 4) {
        state.reason = "it does not decode to RGBA";
        return false;
    }
    picture.rgba.resize(rowBytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = picture.rgba.data() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) cmykToRgba(row, cinfo.output_width, cinfo.saw_Adobe_marker != 0);
        onProgress(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    return true;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

}  // namespace

PictureResult decodeWebJpeg(std::string_view bytes, int maxSide, const DecodeBudget& budget) {
    JpegState state;
    state.budget = &budget;
    state.maxSide = maxSide;
    Decompressor decompressor;
    jpeg_decompress_struct& cinfo = decompressor.cinfo;
    cinfo.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = onError;
    state.errors.emit_message = quietly;
    state.progress.progress_monitor = onProgress;
    state.cinfo = &cinfo;
    cinfo.client_data = &state;                             // kept by jpeg_create_decompress
    if (setjmp(state.leave)) return Failure{state.reason};  // it fails only out of memory
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &state.progress;
    PixelImage picture;
    if (!readInto(state, cinfo, bytes, picture)) return Failure{state.reason};
    return picture;
}

}  // namespace engine
