#include "engine/render/web_png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// What the callbacks share with the decoding function. libpng leaves by longjmp, so the
// callbacks hold no object of their own that would need its destructor run.
struct PngState {
    std::string_view bytes;
    std::size_t at = 0;
    const DecodeBudget* budget = nullptr;
    bool overBudget = false;
    char message[256] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message ? message : "", sizeof state->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (state->budget->spent()) {
        state->overBudget = true;
        png_error(png, "budget");
    }
    if (state->bytes.size() - state->at < length) png_error(png, "the file ends in the middle of a chunk");
    std::memcpy(out, state->bytes.data() + state->at, length);
    state->at += length;
}

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Grey, palette and 16-bit pictures all come out as 8-bit RGBA.
void askForRgba(png_structp png, png_infop info) {
    const int colour = png_get_color_type(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

std::string refusal(const PngState& state) {
    if (state.overBudget) return state.budget->reason();
    const std::string message = state.message;
    if (message.find("chunk cache") != std::string::npos)
        return "it holds more than " + std::to_string(kMostAncillaryChunks) + " ancillary chunks";
    const std::string limit = std::to_string(kLargestAncillaryChunk / 1024) + " KiB";
    // libpng stops unpacking at the limit and calls the rest of the stream missing.
    const bool packed = message.rfind("zTXt", 0) == 0 || message.rfind("iTXt", 0) == 0 || message.rfind("iCCP", 0) == 0;
    if (packed && message.find("truncated") != std::string::npos)
        return "a compressed chunk in it does not unpack within " + limit;
    if (message.find("application limits") != std::string::npos || message.find("memory") != std::string::npos ||
        message.find("too large") != std::string::npos)
        return "an ancillary chunk in it is larger than " + limit;
    if (message.find("user limit") != std::string::npos) return "it is larger than its header said";
    return "it does not decode (" + message + ")";
}

// Reads the whole picture into `picture`; false when libpng gave up, with the reason in `state`.
// Everything that lives across the jump is the caller's, so nothing here is left half-made.
bool readInto(ReadStruct& read, PngState& state, PixelImage& picture, std::vector<png_bytep>& rows, int maxSide) {
    if (setjmp(png_jmpbuf(read.png))) return false;
    png_set_read_fn(read.png, &state, readBytes);
    png_set_user_limits(read.png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    // libpng keeps two fewer than it is given: one slot is the refusal itself.
    png_set_chunk_cache_max(read.png, kMostAncillaryChunks + 2);
    png_set_chunk_malloc_max(read.png, kLargestAncillaryChunk);
    // A chunk over these limits is only a "benign" error to libpng, which would skip it and go on.
    png_set_benign_errors(read.png, 0);
    png_read_info(read.png, read.info);
    askForRgba(read.png, read.info);
    const int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);

    picture.width = static_cast<int>(png_get_image_width(read.png, read.info));
    picture.height = static_cast<int>(png_get_image_height(read.png, read.info));
    if (png_get_rowbytes(read.png, read.info) != static_cast<std::size_t>(picture.width) * 4)
        png_error(read.png, "an unexpected pixel layout");
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    rows.resize(static_cast<std::size_t>(picture.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = picture.rgba.data() + y * static_cast<std::size_t>(picture.width) * 4;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_bytep row : rows) {
            if (state.budget->spent()) {
                state.overBudget = true;
                return false;
            }
            png_read_row(read.png, row, nullptr);
        }
    }
    return true;
}

}  // namespace

PictureResult decodeWebPng(std::string_view bytes, int maxSide, const DecodeBudget& budget) {
    PngState state;
    state.bytes = bytes;
    state.budget = &budget;
    ReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!read.png) return Failure{"no memory to decode it"};
    read.info = png_create_info_struct(read.png);
    if (!read.info) return Failure{"no memory to decode it"};
    PixelImage picture;
    std::vector<png_bytep> rows;
    if (!readInto(read, state, picture, rows, maxSide)) return Failure{refusal(state)};
    return picture;
}

}  // namespace engine
