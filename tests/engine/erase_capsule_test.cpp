/*
 * Checks that the row and column ranges of a capsule, a segment with a radius, hold the same
 * pixels as a slow distance test at pixel centres. The helpers turn the two-step query (rows, then
 * a span in a row) into a yes or no for one pixel and compare it over a small area. Further tests
 * take unusable numbers and coordinates far outside the area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/erase/capsule.h"

using engine::Capsule;

namespace {

// Projects the point onto the segment and clamps to its ends, which gives round caps. For
// (3,30)-(60,30) and the centre (0.5,30.5), t is about -0.04, becomes 0, and the distance is 2.55.
// Equal ends would divide by zero, so t is 0 there.
double distanceToSegment(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0 ? ((px - x0) * dx + (py - y0) * dy) / lengthSq : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Both ranges are half-open: first is covered, end is not.
bool inside(const Capsule& capsule, int x, int y, int width, int height) {
    const Capsule::Rows rows = capsule.rows(height);
    if (y < rows.first || y >= rows.end) return false;
    const Capsule::Span span = capsule.span(y, width);
    return x >= span.first && x < span.end;
}

// Compares the row spans with a direct distance test on every pixel centre. Pixels
// within a hair of the rim may go either way.
void expectMatchesDistanceTest(float x0, float y0, float x1, float y1, float r, int width, int height) {
    const Capsule capsule(x0, y0, x1, y1, r);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double d = distanceToSegment(x + 0.5, y + 0.5, x0, y0, x1, y1);
            if (std::abs(d - r) < 1e-3) continue;
            // A mismatch leaves this helper only; the calling test goes on with its next capsule.
            ASSERT_EQ(inside(capsule, x, y, width, height), d < r)
                << "pixel " << x << "," << y << " capsule (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") r "
                << r;
        }
    }
}

}  // namespace

TEST(CapsuleTest, SpansMatchDistanceToSegment) {
    struct Case {
        float x0, y0, x1, y1, r;
    };
    const Case cases[] = {
        {20, 20, 20, 20, 7.5f},              // a press: one disc
        {3, 30, 60, 30, 4},                  // horizontal
        {30, 2, 30, 60, 4},                  // vertical
        {5, 5, 58, 41, 3},                   // diagonal
        {58, 3, 2, 61, 6.3f},                // reversed direction
        {10.2f, 10.7f, 10.3f, 50.1f, 0.6f},  // nearly vertical, thin
        {-20, 30, 90, 35, 9},                // runs off both sides
        {32, 32, 32.0001f, 32, 10},          // almost a point
        {1, 1, 62, 62, 0.4f},                // thinner than a pixel
        {32, 32, 40, 40, 200},               // covers everything
    };
    for (const Case& c : cases) expectMatchesDistanceTest(c.x0, c.y0, c.x1, c.y1, c.r, 64, 64);

    std::mt19937 rng(1234);
    // The range passes the 64-pixel width by 10 on both sides, so many ends need clipping.
    std::uniform_real_distribution<float> coord(-10, 74);
    std::uniform_real_distribution<float> radius(0.3f, 15);
    for (int i = 0; i < 200; ++i) {
        expectMatchesDistanceTest(coord(rng), coord(rng), coord(rng), coord(rng), radius(rng), 64, 48);
    }
}

TEST(CapsuleTest, UnusableInputCoversNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Capsule cases[] = {
        Capsule(10, 10, 20, 20, 0),  Capsule(10, 10, 20, 20, -3),  Capsule(nan, 10, 20, 20, 3),
        Capsule(10, 10, 20, inf, 3), Capsule(10, 10, 20, 20, nan), Capsule(10, 10, 20, 20, inf),
    };
    for (const Capsule& capsule : cases) {
        EXPECT_FALSE(capsule.isValid());
        const Capsule::Rows rows = capsule.rows(64);
        // An empty range may have first equal to end or beyond it, so the test accepts both.
        EXPECT_GE(rows.first, rows.end);
        // Row 15 lies between the ends at y 10 and 20, where a usable capsule would cover pixels.
        const Capsule::Span span = capsule.span(15, 64);
        EXPECT_GE(span.first, span.end);
    }
}

TEST(CapsuleTest, FarAwayCoordinatesClipWithoutOverflow) {
    const float big = std::numeric_limits<float>::max();
    // Crosses the whole area along row 10 from one far end to the other.
    const Capsule across(-big, 10.5f, big, 10.5f, 2);
    const Capsule::Rows rows = across.rows(64);
    // The rim runs from 10.5 - 2 = 8.5 to 12.5, so rows 8 to 12 are touched and end is 13.
    EXPECT_EQ(rows.first, 8);
    EXPECT_EQ(rows.end, 13);
    const Capsule::Span span = across.span(10, 64);
    EXPECT_EQ(span.first, 0);
    EXPECT_EQ(span.end, 64);

    // These values do not fit in an int, so they must be clipped before any conversion to a row
    // number.
    const Capsule away(1e30f, 1e30f, 2e30f, 2e30f, 5);
    const Capsule::Rows none = away.rows(64);
    EXPECT_GE(none.first, none.end);
}
