// The picture decoder path: header check, then decoding at a size the input chooses.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/erase/picture_raster.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_Init(0);
    // SDL keeps one error buffer per thread, made at the first error: made here, it is
    // not taken for a leak of the first input that fails.
    SDL_SetError("-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes pick the target size (0 keeps the native size or the aspect).
    const int width = data[0] % 129, height = data[1] % 129;
    std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::PictureResult result = engine::rasterisePictureBytesQuietly(bytes, "input", width, height);
    if (result && !result.value().isConsistent()) __builtin_trap();
    return 0;
}
