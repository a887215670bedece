#include "engine/erase/capsule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Interval {
    double lo = kInf;
    double hi = -kInf;
    bool empty() const { return lo > hi; }
    Interval intersect(Interval o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
    Interval hull(Interval o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(lo, o.lo), std::max(hi, o.hi)};
    }
};

constexpr Interval kEverything{-kInf, kInf};
constexpr Interval kNothing{};

// Solutions of lo <= a * x <= hi.
Interval solveLinear(double a, double lo, double hi) {
    if (a == 0) return (lo <= 0 && 0 <= hi) ? kEverything : kNothing;
    if (a > 0) return {lo / a, hi / a};
    return {hi / a, lo / a};
}

// Where the horizontal line at height cy crosses the disc of radius r around (px, py).
Interval discRow(double px, double py, double r, double cy) {
    const double dy = cy - py;
    const double rest = r * r - dy * dy;
    if (rest < 0) return kNothing;
    const double half = std::sqrt(rest);
    return {px - half, px + half};
}

// Clamps before converting: a double outside int's range would be undefined as an int.
int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(v);
}

}  // namespace

Capsule::Capsule(float x0, float y0, float x1, float y1, float radius)
    : x0_(x0),
      y0_(y0),
      x1_(x1),
      y1_(y1),
      radius_(radius),
      valid_(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
             std::isfinite(radius) && radius > 0) {}

Capsule::Rows Capsule::rows(int height) const {
    if (!valid_ || height <= 0) return {};
    // Row y is inside when some point with y + 0.5 in [top, bottom] is.
    const double top = std::min(y0_, y1_) - radius_;
    const double bottom = std::max(y0_, y1_) + radius_;
    return {clampToInt(std::ceil(top - 0.5), 0, height), clampToInt(std::floor(bottom - 0.5) + 1, 0, height)};
}

Capsule::Span Capsule::sweptSpan(int y, int width) const {
    if (!valid_ || width <= 0) return {};
    const double cy = y + 0.5;
    // The capsule is the two end discs plus the band between them. It is convex, so
    // the row's part of it is one interval: the hull of the three pieces.
    const double dx = x1_ - x0_;
    const double dy = y1_ - y0_;
    Interval row = discRow(x0_, y0_, radius_, cy).hull(discRow(x1_, y1_, radius_, cy));
    const double lengthSq = dx * dx + dy * dy;
    if (lengthSq > 0) {
        const double length = std::sqrt(lengthSq);
        const double ry = cy - y0_;
        // Projection on the segment within [0, length^2]: (x - x0) dx + ry dy.
        const Interval along = solveLinear(dx, -ry * dy, lengthSq - ry * dy);
        // Distance from the segment's line within r: |(x - x0) dy - ry dx| <= r length.
        const Interval across = solveLinear(dy, ry * dx - radius_ * length, ry * dx + radius_ * length);
        Interval band = along.intersect(across);
        if (!band.empty()) row = row.hull({band.lo + x0_, band.hi + x0_});
    }
    if (row.empty()) return {};
    // Pixel x is inside when x + 0.5 lies in the interval.
    return {clampToInt(std::ceil(row.lo - 0.5), 0, width), clampToInt(std::floor(row.hi - 0.5) + 1, 0, width)};
}

}  // namespace engine
