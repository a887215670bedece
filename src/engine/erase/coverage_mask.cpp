#include "engine/erase/coverage_mask.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/erase/capsule.h"

namespace engine {

namespace {

struct SpanCount {
    int visibleLeft = 0;   // visible pixels not yet erased
    bool anyLeft = false;  // any pixel not yet erased
};

// A whole row span at once, eight pixels a step and no branch per pixel: visible holds
// 0 or 1 and remaining 0 or 255, so their AND is 1 exactly for a visible pixel still there.
SpanCount countSpan(const std::uint8_t* visible, const std::uint8_t* remaining, int length) {
    std::uint64_t sum = 0, any = 0;
    int x = 0;
    for (; x + 8 <= length; x += 8) {
        std::uint64_t v, r;
        std::memcpy(&v, visible + x, 8);
        std::memcpy(&r, remaining + x, 8);
        any |= r;
        sum += ((v & r) * 0x0101010101010101ULL) >> 56;  // the byte sum, at most 8
    }
    for (; x < length; ++x) {
        any |= remaining[x];
        sum += visible[x] & remaining[x];
    }
    return {static_cast<int>(sum), any != 0};
}

}  // namespace

CoverageMask::CoverageMask(const PixelImage& picture, std::uint8_t visibleAlphaThreshold) {
    if (picture.width <= 0 || picture.height <= 0 || !picture.isConsistent()) {
        logError("erasable picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                 " with " + std::to_string(picture.rgba.size()) +
                 " bytes of pixels is unusable; it is left empty and cannot be erased");
        return;
    }
    width_ = picture.width;
    height_ = picture.height;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    visible_.resize(count);
    remaining_.assign(count, 255);
    for (std::size_t i = 0; i < count; ++i) {
        const bool visible = picture.rgba[i * 4 + 3] > visibleAlphaThreshold;
        visible_[i] = visible ? 1 : 0;
        visibleCount_ += visible ? 1 : 0;
    }
}

bool CoverageMask::stampSegment(float x0, float y0, float x1, float y1, float radius) {
    if (!erasingEnabled_) return false;
    const Capsule capsule(x0, y0, x1, y1, radius);
    if (!capsule.isValid()) return false;
    const Capsule::Rows rows = capsule.rows(height_);
    bool changed = false;
    int minX = width_, maxX = -1, minY = height_, maxY = -1;
    for (int y = rows.first; y < rows.end; ++y) {
        const Capsule::Span span = capsule.span(y, width_);
        std::uint8_t* remaining = remaining_.data() + index(0, y);
        const std::uint8_t* visible = visible_.data() + index(0, y);
        const int length = span.end - span.first;
        if (length <= 0) continue;
        const SpanCount count = countSpan(visible + span.first, remaining + span.first, length);
        if (!count.anyLeft) continue;
        std::memset(remaining + span.first, 0, static_cast<std::size_t>(length));
        const int newlyErased = count.visibleLeft, firstChanged = span.first, lastChanged = span.end - 1;
        erasedCount_ += newlyErased;
        changed = true;
        minX = std::min(minX, firstChanged);
        maxX = std::max(maxX, lastChanged);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (changed) {
        pristine_ = false;
        markDirty(minX, minY, maxX, maxY);
    }
    return changed;
}

float CoverageMask::erasedFraction() const {
    if (visibleCount_ == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(erasedCount_) / visibleCount_);
}

void CoverageMask::reset() {
    erasedCount_ = 0;
    if (pristine_) return;
    std::fill(remaining_.begin(), remaining_.end(), std::uint8_t{255});
    pristine_ = true;
    markDirty(0, 0, width_ - 1, height_ - 1);
}

std::optional<PixelRect> CoverageMask::takeDirtyRect() {
    std::optional<PixelRect> taken = dirty_;
    dirty_.reset();
    return taken;
}

void CoverageMask::markDirty(int x0, int y0, int x1, int y1) {
    if (dirty_) {
        x0 = std::min(x0, dirty_->x);
        y0 = std::min(y0, dirty_->y);
        x1 = std::max(x1, dirty_->x + dirty_->width - 1);
        y1 = std::max(y1, dirty_->y + dirty_->height - 1);
    }
    dirty_ = PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace engine
