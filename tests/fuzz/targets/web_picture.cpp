// A downloaded picture (the promoted game's icon): header check, then the bounded decoders.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/web_picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::WebPictureLimits limits;
    limits.maxSide = 256;  // the real 1024 only makes each run slower, not other
    engine::PictureResult result = engine::decodeWebPicture(bytes, limits);
    if (result && (!result.value().isConsistent() || result.value().width > limits.maxSide ||
                   result.value().height > limits.maxSide))
        __builtin_trap();
    return 0;
}
