#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/erase/pixel_image.h"

namespace engine {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What is left of an erasable picture. Each pixel keeps a remaining alpha (255 untouched,
// 0 erased) that a renderer multiplies into the picture. The erased fraction is measured
// against the pixels that were visible at the start only, and is kept up to date by each
// stamp at a cost that follows the brush's area, not the picture's.
class CoverageMask {
public:
    // Pixels whose alpha is above the threshold count as visible.
    explicit CoverageMask(const PixelImage& picture, std::uint8_t visibleAlphaThreshold = 16);

    int width() const { return width_; }
    int height() const { return height_; }

    // Erases every pixel whose centre is within radius of the segment, clipped to the
    // mask. Returns true when any pixel changed. Does nothing while erasing is off.
    bool stampSegment(float x0, float y0, float x1, float y1, float radius);
    bool stampPoint(float x, float y, float radius) { return stampSegment(x, y, x, y, radius); }

    // Erased share of the originally visible pixels; 0 when none were visible.
    float erasedFraction() const;
    int visiblePixels() const { return visibleCount_; }
    int erasedPixels() const { return erasedCount_; }

    // Restores every pixel; costs the picture's size.
    void reset();

    void setErasingEnabled(bool enabled) { erasingEnabled_ = enabled; }
    bool erasingEnabled() const { return erasingEnabled_; }

    // The smallest rectangle holding every pixel changed since the last call, if any.
    std::optional<PixelRect> takeDirtyRect();
    // The same rectangle, left in place.
    const std::optional<PixelRect>& pendingDirtyRect() const { return dirty_; }

    std::uint8_t remainingAlpha(int x, int y) const { return bitAt(remainingBits_, x, y) ? 255 : 0; }
    bool wasVisible(int x, int y) const { return bitAt(visibleBits_, x, y); }
    // width() * height() bytes, row by row. Brought up to date by each call, so read it
    // again after a stamp rather than keeping what an earlier call showed.
    const std::uint8_t* alphaData() const;

private:
    bool bitAt(const std::vector<std::uint64_t>& bits, int x, int y) const {
        const std::size_t bit = static_cast<std::size_t>(y) * rowWords_ * 64 + static_cast<std::size_t>(x);
        return (bits[bit / 64] >> (bit % 64)) & 1;
    }
    void fillRemaining();
    void expandStaleBytes() const;

    int width_ = 0;
    int height_ = 0;
    // One bit a pixel, each row starting on a word: an eighth of a byte mask, so that the
    // rows a stamp touches stay in cache between stamps.
    std::size_t rowWords_ = 0;
    std::vector<std::uint64_t> visibleBits_;
    std::vector<std::uint64_t> remainingBits_;  // set while the pixel is not erased
    // The remaining alpha as bytes, for a renderer: made on the first ask, then brought up
    // to date over what stamps changed since, so that a stamp writes only bits.
    mutable std::vector<std::uint8_t> alphaBytes_;
    mutable std::optional<PixelRect> staleBytes_;
    int visibleCount_ = 0;
    int erasedCount_ = 0;
    bool erasingEnabled_ = true;
    bool pristine_ = true;
    std::optional<PixelRect> dirty_;
};

}  // namespace engine
