#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A decoded picture: rows top to bottom, four bytes per pixel in R, G, B, A order,
// straight (not premultiplied) alpha. This is the byte layout of SDL_PIXELFORMAT_RGBA32.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // True when the buffer holds exactly width * height pixels.
    bool isConsistent() const {
        return width >= 0 && height >= 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    std::uint8_t alphaAt(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                    3];
    }
};

}  // namespace engine
