#include "engine/erase/coverage_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/erase/capsule.h"

namespace engine {

namespace {

constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Widens the rectangle, or starts it, to hold the inclusive corners.
void grow(std::optional<PixelRect>& rect, int x0, int y0, int x1, int y1) {
    if (rect) {
        x0 = std::min(x0, rect->x);
        y0 = std::min(y0, rect->y);
        x1 = std::max(x1, rect->x + rect->width - 1);
        y1 = std::max(y1, rect->y + rect->height - 1);
    }
    rect = PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

struct SpanCount {
    int visibleLeft = 0;   // visible pixels not yet erased
    bool anyLeft = false;  // any pixel not yet erased
};

// Counts and clears a row span a word of 64 pixels at a time. Always folded into the
// caller's popcount build: called, it would count without the instruction.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline SpanCount
clearSpan(std::uint64_t* remaining, const std::uint64_t* visible, int first, int end) {
    const int last = end - 1;
    const int firstWord = first / 64, lastWord = last / 64;
    const std::uint64_t head = kAllBits << (first % 64), tail = kAllBits >> (63 - last % 64);
    if (firstWord == lastWord) {
        const std::uint64_t live = remaining[firstWord] & head & tail;
        remaining[firstWord] ^= live;
        return {std::popcount(live & visible[firstWord]), live != 0};
    }
    std::uint64_t live = remaining[firstWord] & head;
    remaining[firstWord] ^= live;
    std::uint64_t any = live;
    int sum = std::popcount(live & visible[firstWord]);
    for (int w = firstWord + 1; w < lastWord; ++w) {
        live = remaining[w];
        remaining[w] = 0;
        any |= live;
        sum += std::popcount(live & visible[w]);
    }
    live = remaining[lastWord] & tail;
    remaining[lastWord] ^= live;
    any |= live;
    sum += std::popcount(live & visible[lastWord]);
    return {sum, any != 0};
}

struct RowsErased {
    int visible = 0;
    int minX = 0, maxX = -1, minY = 0, maxY = -1;  // inclusive; empty when maxY < minY
};

// Every row of the capsule in one call, so that the processor's popcount is picked once
// a stamp rather than once a row.
#if defined(__x86_64__) && defined(__GNUC__)
// Built twice: with the popcount instruction for the processors that have it (nearly all),
// and without; the loader picks one once.
__attribute__((target_clones("popcnt", "default")))
#endif
RowsErased
eraseRows(const Capsule& capsule, Capsule::Rows rows, int width, std::uint64_t* remaining, const std::uint64_t* visible,
          std::size_t rowWords) {
    RowsErased out{0, width, -1, rows.end, -1};
    // A tap's rows skip the test of which shape it is.
    const bool tap = capsule.isTap();
    // The spans of a batch of rows first, then their pixels: the square roots of one row
    // do not wait for the row before to be cleared.
    constexpr int kBatch = 32;
    Capsule::Span spans[kBatch];
    for (int from = rows.first; from < rows.end; from += kBatch) {
        const int n = std::min(kBatch, rows.end - from);
        if (tap) {
            for (int i = 0; i < n; ++i) spans[i] = capsule.tapSpan(from + i, width);
        } else {
            for (int i = 0; i < n; ++i) spans[i] = capsule.span(from + i, width);
        }
        for (int i = 0; i < n; ++i) {
            const Capsule::Span span = spans[i];
            if (span.end <= span.first) continue;
            const int y = from + i;
            const std::size_t row = rowWords * static_cast<std::size_t>(y);
            const SpanCount count = clearSpan(remaining + row, visible + row, span.first, span.end);
            if (!count.anyLeft) continue;
            out.visible += count.visibleLeft;
            out.minX = std::min(out.minX, span.first);
            out.maxX = std::max(out.maxX, span.end - 1);
            out.minY = std::min(out.minY, y);
            out.maxY = y;
        }
    }
    return out;
}

// The eight bytes of alpha that eight bits of a row stand for, by the bits' value.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kBytesOfBits = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int bits = 0; bits < 256; ++bits)
        for (int i = 0; i < 8; ++i) table[bits][i] = (bits >> i) & 1 ? 255 : 0;
    return table;
}();

// Pixels [first, end) of a row of bits as bytes of 255 and 0.
void expandRow(const std::uint64_t* bits, std::uint8_t* out, int first, int end) {
    auto bitAt = [&](int x) { return (bits[x / 64] >> (x % 64)) & 1; };
    int x = first;
    for (; x < end && x % 8 != 0; ++x) out[x] = bitAt(x) ? 255 : 0;
    for (; x + 8 <= end; x += 8) {
        const auto eight = static_cast<std::uint8_t>(bits[x / 64] >> (x % 64));
        std::memcpy(out + x, kBytesOfBits[eight].data(), 8);
    }
    for (; x < end; ++x) out[x] = bitAt(x) ? 255 : 0;
}

}  // namespace

CoverageMask::CoverageMask(const PixelImage& picture, std::uint8_t visibleAlphaThreshold) {
    if (picture.width <= 0 || picture.height <= 0 || !picture.isConsistent()) {
        logError("erasable picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " with " +
                 std::to_string(picture.rgba.size()) +
                 " bytes of pixels is unusable; it is left empty and cannot be erased");
        return;
    }
    width_ = picture.width;
    height_ = picture.height;
    rowWords_ = (static_cast<std::size_t>(width_) + 63) / 64;
    visibleBits_.assign(rowWords_ * static_cast<std::size_t>(height_), 0);
    remainingBits_.resize(visibleBits_.size());
    fillRemaining();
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

void CoverageMask::fillRemaining() {
    std::fill(remainingBits_.begin(), remainingBits_.end(), kAllBits);
    // Only the row's own pixels: the bits past its end stay clear.
    if (width_ % 64 == 0) return;
    const std::uint64_t lastWord = (std::uint64_t{1} << (width_ % 64)) - 1;
    for (std::size_t at = rowWords_ - 1; at < remainingBits_.size(); at += rowWords_) remainingBits_[at] = lastWord;
}

bool CoverageMask::stampSegment(float x0, float y0, float x1, float y1, float radius) {
    if (!erasingEnabled_ || width_ <= 0) return false;
    const Capsule capsule(x0, y0, x1, y1, radius);
    if (!capsule.isValid()) return false;
    const RowsErased erased =
        eraseRows(capsule, capsule.rows(height_), width_, remainingBits_.data(), visibleBits_.data(), rowWords_);
    if (erased.maxY < erased.minY) return false;
    erasedCount_ += erased.visible;
    pristine_ = false;
    grow(dirty_, erased.minX, erased.minY, erased.maxX, erased.maxY);
    if (!alphaBytes_.empty()) grow(staleBytes_, erased.minX, erased.minY, erased.maxX, erased.maxY);
    return true;
}

float CoverageMask::erasedFraction() const {
    if (visibleCount_ == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(erasedCount_) / visibleCount_);
}

void CoverageMask::reset() {
    erasedCount_ = 0;
    if (pristine_) return;
    fillRemaining();
    std::fill(alphaBytes_.begin(), alphaBytes_.end(), std::uint8_t{255});
    staleBytes_.reset();
    pristine_ = true;
    grow(dirty_, 0, 0, width_ - 1, height_ - 1);
}

const std::uint8_t* CoverageMask::alphaData() const {
    if (alphaBytes_.empty() && width_ > 0) {
        alphaBytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        staleBytes_ = PixelRect{0, 0, width_, height_};
    }
    if (staleBytes_) expandStaleBytes();
    return alphaBytes_.data();
}

void CoverageMask::expandStaleBytes() const {
    const PixelRect r = *staleBytes_;
    staleBytes_.reset();
    for (int y = r.y; y < r.y + r.height; ++y)
        expandRow(remainingBits_.data() + rowWords_ * static_cast<std::size_t>(y),
                  alphaBytes_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_), r.x,
                  r.x + r.width);
}

std::optional<PixelRect> CoverageMask::takeDirtyRect() {
    std::optional<PixelRect> taken = dirty_;
    dirty_.reset();
    return taken;
}

}  // namespace engine
