#include "engine/erase/coverage_mask.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>

#include "engine/core/log.h"
#include "engine/erase/capsule.h"

namespace engine {

namespace {

// Room past the last row for a sixteen-byte step that starts inside it.
constexpr std::size_t kSpareBytes = 16;

struct SpanCount {
    int visibleLeft = 0;   // visible pixels not yet erased
    bool anyLeft = false;  // any pixel not yet erased
};

// Sixteen visibility bits from bit `first` of a row's words. On a little-endian machine bit
// i of the words is bit i % 8 of byte i / 8, so one unaligned four-byte read holds them
// without the branch a read across two words would need (the row has a spare word).
std::uint32_t sixteenBits(const std::uint64_t* row, int first) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(row) + first / 8, sizeof bytes);
    return (bytes >> (first % 8)) & 0xffff;
#else
    const int word = first / 64, shift = first % 64;
    std::uint64_t bits = row[word] >> shift;
    if (shift > 48) bits |= row[word + 1] << (64 - shift);
    return static_cast<std::uint32_t>(bits & 0xffff);
#endif
}

// Counts and clears a whole row span in one pass, sixteen pixels a step and no branch per
// pixel: a remaining byte is 255 or 0, so its top bit tells whether the pixel is still there,
// and with the visibility bit whether a visible one goes.
#if defined(__x86_64__) && defined(__GNUC__)
// Built twice: with the popcount instruction for the processors that have it (nearly all),
// and without; the loader picks one once.
__attribute__((target_clones("popcnt", "default")))
#endif
SpanCount clearSpan(const std::uint64_t* visibleRow, std::uint8_t* row, int first, int end) {
    int sum = 0;
    std::uint32_t any = 0;
    int x = first;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= end; x += 16) {
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const auto live = static_cast<std::uint32_t>(_mm_movemask_epi8(left));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), zero);
        any |= live;
        sum += __builtin_popcount(live & sixteenBits(visibleRow, x));
    }
    if (x < end) {
        // The last few pixels as one more step whose bytes past the span are kept; the
        // buffer has room past its last row for this read.
        const int n = end - x;
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i keep = _mm_cmpgt_epi8(index, _mm_set1_epi8(static_cast<char>(n - 1)));
        const auto live = static_cast<std::uint32_t>(_mm_movemask_epi8(left)) & ((1u << n) - 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(left, keep));
        any |= live;
        sum += __builtin_popcount(live & sixteenBits(visibleRow, x));
        x = end;
    }
#endif
    for (; x < end; ++x) {
        const std::uint32_t live = row[x] >> 7;
        any |= live;
        sum += static_cast<int>(live & (visibleRow[x / 64] >> (x % 64)));
        row[x] = 0;
    }
    return {sum, any != 0};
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
    rowWords_ = (static_cast<std::size_t>(width_) + 63) / 64 + 1;  // one spare word for the sixteen-bit reads
    visibleBits_.assign(rowWords_ * static_cast<std::size_t>(height_), 0);
    remaining_.assign(count + kSpareBytes, 255);
    const std::uint8_t* alpha = picture.rgba.data() + 3;
    for (int y = 0; y < height_; ++y) {
        std::uint64_t* row = visibleBits_.data() + rowWords_ * static_cast<std::size_t>(y);
        for (int x = 0; x < width_; ++x, alpha += 4) {
            const std::uint64_t visible = *alpha > visibleAlphaThreshold ? 1 : 0;
            row[x / 64] |= visible << (x % 64);
            visibleCount_ += static_cast<int>(visible);
        }
    }
}

bool CoverageMask::stampSegment(float x0, float y0, float x1, float y1, float radius) {
    if (!erasingEnabled_) return false;
    const Capsule capsule(x0, y0, x1, y1, radius);
    if (!capsule.isValid()) return false;
    const Capsule::Rows rows = capsule.rows(height_);
    bool changed = false;
    int minX = width_, maxX = -1, minY = height_, maxY = -1;
    const bool tap = capsule.isTap() && width_ > 0;
    for (int y = rows.first; y < rows.end; ++y) {
        // A tap's rows skip the test of which shape it is.
        const Capsule::Span span = tap ? capsule.tapSpan(y, width_) : capsule.span(y, width_);
        std::uint8_t* remaining = remaining_.data() + index(0, y);
        if (span.end <= span.first) continue;
        const SpanCount count = clearSpan(visibleBits_.data() + rowWords_ * static_cast<std::size_t>(y), remaining,
                                          span.first, span.end);
        if (!count.anyLeft) continue;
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
