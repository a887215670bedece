#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

namespace capsule_detail {
// floor() of a value already known to lie in int's range, without the library call that
// the baseline instruction set needs for it.
inline int floorInRange(double v) {
    const int i = static_cast<int>(v);
    return i - (i > v ? 1 : 0);
}
}  // namespace capsule_detail

// The area a round brush of radius r covers while it moves from (x0, y0) to (x1, y1):
// every point within r of the segment. Pixel (x, y) is inside when its centre
// (x + 0.5, y + 0.5) is. Coordinates are mask pixels with (0, 0) at the top-left corner.
class Capsule {
public:
    Capsule(float x0, float y0, float x1, float y1, float radius);

    // False for a non-positive radius or any coordinate that is not a finite number.
    bool isValid() const { return valid_; }

    struct Rows {
        int first = 0;
        int end = 0;  // one past the last row
    };
    struct Span {
        int first = 0;
        int end = 0;  // one past the last pixel
    };

    // Rows that can hold pixels inside, clipped to [0, height).
    Rows rows(int height) const;
    // Pixels of row y inside, clipped to [0, width); empty (first >= end) when none.
    Span span(int y, int width) const {
        if (valid_ && width > 0 && isTap()) return tapSpan(y, width);
        return sweptSpan(y, width);
    }
    // A brush that does not move: one disc.
    bool isTap() const { return x0_ == x1_ && y0_ == y1_; }
    // Pixels of row y inside a valid tap, for a positive width; inline, as a tap asks once a row.
    Span tapSpan(int y, int width) const {
        const double dy = y + 0.5 - y0_, rest = radius_ * radius_ - dy * dy;
        if (rest < 0) return {};
        const double half = std::sqrt(rest);
        // Clamped to just outside the row first, so the whole-number steps stay in range.
        const double lo = std::clamp(x0_ - half - 0.5, -1.0, width + 1.0);
        const double hi = std::clamp(x0_ + half - 0.5, -1.0, width + 1.0);
        return {std::clamp(-capsule_detail::floorInRange(-lo), 0, width),
                std::clamp(capsule_detail::floorInRange(hi) + 1, 0, width)};
    }

private:
    Span sweptSpan(int y, int width) const;  // two discs and the band between them
    double x0_, y0_, x1_, y1_, radius_;
    bool valid_;
};

}  // namespace engine
