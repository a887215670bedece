#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/erase/coverage_mask.h"

using engine::CoverageMask;
using engine::PixelImage;
using engine::PixelRect;

namespace {

// A picture whose alpha comes from a function of the pixel position.
template <class AlphaOf>
PixelImage makePicture(int width, int height, AlphaOf alphaOf) {
    PixelImage picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = 200;
            p[1] = 100;
            p[2] = 50;
            p[3] = static_cast<std::uint8_t>(alphaOf(x, y));
        }
    }
    return picture;
}

PixelImage opaque(int width, int height) {
    return makePicture(width, height, [](int, int) { return 255; });
}

int countErasedFromScratch(const CoverageMask& mask, const PixelImage& picture, std::uint8_t threshold) {
    int erased = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (picture.alphaAt(x, y) > threshold && mask.remainingAlpha(x, y) == 0) ++erased;
        }
    }
    return erased;
}

bool rectHolds(const PixelRect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace

TEST(CoverageMaskTest, OneStampErasesAboutTheDiscArea) {
    const PixelImage picture = opaque(200, 160);
    for (float radius : {3.0f, 12.5f, 40.0f}) {
        CoverageMask mask(picture);
        ASSERT_TRUE(mask.stampPoint(100.3f, 80.7f, radius));
        const double disc = std::numbers::pi * radius * radius;
        const double ring = 2 * std::numbers::pi * radius;
        EXPECT_NEAR(mask.erasedPixels(), disc, ring) << "radius " << radius;
        EXPECT_FLOAT_EQ(mask.erasedFraction(), static_cast<float>(mask.erasedPixels()) / (200 * 160));
        EXPECT_EQ(mask.erasedPixels(), countErasedFromScratch(mask, picture, 16));
        // The centre is gone, a pixel just past the radius is not.
        EXPECT_EQ(mask.remainingAlpha(100, 80), 0);
        EXPECT_EQ(mask.remainingAlpha(100 + static_cast<int>(radius) + 2, 80), 255);
    }
}

TEST(CoverageMaskTest, FastStrokeLeavesNoGap) {
    const PixelImage picture = opaque(300, 200);
    CoverageMask mask(picture);
    // Two pointer samples 280 pixels apart, as in one frame of a quick swipe.
    const float ax = 8.2f, ay = 12.9f, bx = 290.6f, by = 187.1f;
    mask.stampPoint(ax, ay, 2.0f);
    ASSERT_TRUE(mask.stampSegment(ax, ay, bx, by, 2.0f));
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        const int x = static_cast<int>(ax + (bx - ax) * t);
        const int y = static_cast<int>(ay + (by - ay) * t);
        ASSERT_EQ(mask.remainingAlpha(x, y), 0) << "gap at " << x << "," << y;
    }
    // A trail, not a smear: far off the line nothing is touched.
    EXPECT_EQ(mask.remainingAlpha(290, 12), 255);
    EXPECT_EQ(mask.remainingAlpha(8, 187), 255);
}

TEST(CoverageMaskTest, StampsOutsideTheVisiblePictureDoNotCount) {
    // Left half transparent, right half opaque.
    const PixelImage picture = makePicture(100, 50, [](int x, int) { return x < 50 ? 0 : 255; });
    CoverageMask mask(picture);
    EXPECT_EQ(mask.visiblePixels(), 50 * 50);

    EXPECT_FALSE(mask.stampPoint(-40, 25, 10));  // off the left edge
    EXPECT_FALSE(mask.stampPoint(25, 400, 10));  // far below
    EXPECT_FALSE(mask.takeDirtyRect().has_value());

    EXPECT_TRUE(mask.stampPoint(20, 25, 10));  // on transparent pixels only
    EXPECT_EQ(mask.erasedPixels(), 0);
    EXPECT_EQ(mask.erasedFraction(), 0.0f);

    // Straddling the corner: only the part on the mask and on visible pixels counts.
    mask.stampPoint(100, 0, 10);
    EXPECT_GT(mask.erasedPixels(), 0);
    EXPECT_EQ(mask.erasedPixels(), countErasedFromScratch(mask, picture, 16));
    EXPECT_NEAR(mask.erasedPixels(), std::numbers::pi * 100 / 4, 2 * std::numbers::pi * 10 / 4);

    // Wiping the whole picture erases every visible pixel and no more.
    mask.stampSegment(0, 25, 100, 25, 100);
    EXPECT_EQ(mask.erasedPixels(), 50 * 50);
    EXPECT_EQ(mask.erasedFraction(), 1.0f);
}

TEST(CoverageMaskTest, FractionIsRelativeToVisiblePixels) {
    // A 40x40 opaque square in a transparent 100x100 frame; erasing its left half is 0.5.
    const PixelImage picture =
        makePicture(100, 100, [](int x, int y) { return x >= 30 && x < 70 && y >= 30 && y < 70 ? 255 : 0; });
    CoverageMask mask(picture);
    ASSERT_EQ(mask.visiblePixels(), 1600);
    mask.stampSegment(0, 0, 0, 100, 50);  // every pixel with x < 50
    EXPECT_EQ(mask.erasedPixels(), 800);
    EXPECT_FLOAT_EQ(mask.erasedFraction(), 0.5f);
}

TEST(CoverageMaskTest, VisibilityFollowsTheThreshold) {
    struct Case {
        int alpha;
        std::uint8_t threshold;
        bool visible;
    };
    const Case cases[] = {
        {0, 16, false}, {16, 16, false}, {17, 16, true}, {255, 16, true}, {1, 0, true}, {0, 0, false}, {255, 254, true},
    };
    for (const Case& c : cases) {
        const PixelImage picture = makePicture(4, 4, [&](int, int) { return c.alpha; });
        CoverageMask mask(picture, c.threshold);
        EXPECT_EQ(mask.visiblePixels(), c.visible ? 16 : 0) << "alpha " << c.alpha << " threshold " << int(c.threshold);
        EXPECT_EQ(mask.wasVisible(2, 2), c.visible);
    }
}

TEST(CoverageMaskTest, PictureWithNothingVisibleReadsZero) {
    const PixelImage picture = makePicture(20, 20, [](int, int) { return 5; });
    CoverageMask mask(picture);
    EXPECT_EQ(mask.visiblePixels(), 0);
    mask.stampPoint(10, 10, 50);
    EXPECT_EQ(mask.erasedFraction(), 0.0f);
    EXPECT_FALSE(std::isnan(mask.erasedFraction()));
    // The faint pixels are still rubbed out on screen.
    EXPECT_EQ(mask.remainingAlpha(10, 10), 0);
}

TEST(CoverageMaskTest, ResetRestoresEverything) {
    const PixelImage picture = opaque(64, 64);
    CoverageMask mask(picture);
    mask.stampSegment(0, 0, 64, 64, 30);
    ASSERT_GT(mask.erasedFraction(), 0.8f);
    mask.takeDirtyRect();

    mask.reset();
    EXPECT_EQ(mask.erasedFraction(), 0.0f);
    EXPECT_EQ(mask.erasedPixels(), 0);
    for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(mask.alphaData()[i], 255) << "pixel " << i;
    EXPECT_EQ(mask.takeDirtyRect(), (PixelRect{0, 0, 64, 64}));

    // Resetting an untouched mask changes nothing a renderer has to upload.
    mask.reset();
    EXPECT_FALSE(mask.takeDirtyRect().has_value());

    // Erasing works as before after a reset.
    EXPECT_TRUE(mask.stampPoint(32, 32, 5));
    EXPECT_EQ(mask.erasedPixels(), countErasedFromScratch(mask, picture, 16));
}

TEST(CoverageMaskTest, DirtyRectIsTheBoundOfChangedPixels) {
    const PixelImage picture = opaque(200, 100);
    CoverageMask mask(picture);
    EXPECT_FALSE(mask.takeDirtyRect().has_value());

    mask.stampPoint(50.5f, 50.5f, 10);  // pixel centres 41..60 on the middle row and column
    EXPECT_EQ(mask.takeDirtyRect(), (PixelRect{40, 40, 21, 21}));
    EXPECT_FALSE(mask.takeDirtyRect().has_value());  // taking clears it

    // Two stamps between takes: the rect holds both.
    mask.stampPoint(150.5f, 20.5f, 5);
    mask.stampPoint(10.5f, 90.5f, 5);
    EXPECT_EQ(mask.takeDirtyRect(), (PixelRect{5, 15, 151, 81}));

    // Stamping over pixels already erased changes nothing.
    EXPECT_FALSE(mask.stampPoint(50.5f, 50.5f, 10));
    EXPECT_FALSE(mask.takeDirtyRect().has_value());

    // Clipped to the mask at the edges.
    mask.stampPoint(199, 99, 30);
    const auto corner = mask.takeDirtyRect();
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->x + corner->width, 200);
    EXPECT_EQ(corner->y + corner->height, 100);
}

TEST(CoverageMaskTest, SwitchedOffErasingIgnoresStamps) {
    const PixelImage picture = opaque(50, 50);
    CoverageMask mask(picture);
    mask.setErasingEnabled(false);
    EXPECT_FALSE(mask.stampPoint(25, 25, 10));
    EXPECT_EQ(mask.remainingAlpha(25, 25), 255);
    EXPECT_EQ(mask.erasedPixels(), 0);
    EXPECT_FALSE(mask.takeDirtyRect().has_value());

    mask.setErasingEnabled(true);
    EXPECT_TRUE(mask.stampPoint(25, 25, 10));
}

TEST(CoverageMaskTest, IncrementalCountMatchesRecountAfterRandomStrokes) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> alpha(0, 255);
    std::vector<std::uint8_t> alphas(160 * 120);
    for (auto& a : alphas) a = static_cast<std::uint8_t>(alpha(rng) < 80 ? 0 : alpha(rng));
    const PixelImage picture = makePicture(160, 120, [&](int x, int y) { return alphas[y * 160 + x]; });
    const std::uint8_t threshold = 30;
    CoverageMask mask(picture, threshold);

    std::uniform_real_distribution<float> coord(-30, 190);
    std::uniform_real_distribution<float> radius(0.2f, 14);
    std::uniform_int_distribution<int> action(0, 99);
    std::vector<std::uint8_t> before;
    for (int i = 0; i < 600; ++i) {
        before.assign(mask.alphaData(), mask.alphaData() + 160 * 120);
        const int what = action(rng);
        if (what < 3) {
            mask.reset();
        } else if (what < 6) {
            mask.setErasingEnabled(!mask.erasingEnabled());
        } else {
            mask.stampSegment(coord(rng), coord(rng), coord(rng), coord(rng), radius(rng));
        }
        ASSERT_EQ(mask.erasedPixels(), countErasedFromScratch(mask, picture, threshold)) << "step " << i;
        const auto dirty = mask.takeDirtyRect();
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x) {
                if (before[y * 160 + x] != mask.remainingAlpha(x, y)) {
                    ASSERT_TRUE(dirty && rectHolds(*dirty, x, y)) << "step " << i << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(CoverageMaskTest, UnusablePictureGivesAnEmptyMaskAndALogLine) {
    engine::Log::current().setCapture(true);
    engine::Log::current().clearCaptured();
    PixelImage broken{10, 10, std::vector<std::uint8_t>(12)};  // far fewer bytes than 10x10 pixels
    CoverageMask mask(broken);
    const auto lines = engine::Log::current().captured();
    engine::Log::current().setCapture(false);

    EXPECT_EQ(mask.width(), 0);
    EXPECT_EQ(mask.height(), 0);
    EXPECT_FALSE(mask.stampPoint(5, 5, 3));
    EXPECT_EQ(mask.erasedFraction(), 0.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("10x10"), std::string::npos) << lines[0];
}

// The row spans are counted and cleared many pixels at a time: every width around the
// step sizes, taps and drags, near the edges, must erase exactly the pixels whose centre
// lies within the radius of the segment, and count exactly those that were visible.
TEST(CoverageMaskTest, WholeSpanStepsEraseExactlyTheSweptPixelsAtEveryWidth) {
    std::mt19937 rng(7);
    for (int width : {1, 2, 15, 16, 17, 31, 33, 63, 64, 65, 100, 129}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const int height = 23;
        std::uniform_int_distribution<int> alpha(0, 255);
        std::vector<std::uint8_t> alphas(static_cast<std::size_t>(width) * height);
        for (auto& a : alphas) a = static_cast<std::uint8_t>(alpha(rng));
        const PixelImage picture = makePicture(width, height, [&](int x, int y) { return alphas[y * width + x]; });
        CoverageMask mask(picture);
        std::vector<bool> erased(alphas.size(), false);
        std::uniform_real_distribution<float> coordX(-10, width + 10.0f), coordY(-10, height + 10.0f), radius(0.3f, 12);
        for (int i = 0; i < 40; ++i) {
            const float x0 = coordX(rng), y0 = coordY(rng), r = radius(rng);
            const bool tap = i % 2 == 0;
            const float x1 = tap ? x0 : coordX(rng), y1 = tap ? y0 : coordY(rng);
            mask.stampSegment(x0, y0, x1, y1, r);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const double px = x + 0.5, py = y + 0.5, dx = x1 - x0, dy = y1 - y0;
                    const double len2 = dx * dx + dy * dy;
                    const double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0.0;
                    const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                    const double d2 = ex * ex + ey * ey, r2 = static_cast<double>(r) * r;
                    if (d2 < r2 * (1 - 1e-9)) erased[y * width + x] = true;
                    // Pixels on the rim within rounding may go either way; the others must match.
                    if (d2 < r2 * (1 - 1e-9) || d2 > r2 * (1 + 1e-9))
                        ASSERT_EQ(mask.remainingAlpha(x, y) == 0, erased[y * width + x])
                            << "stamp " << i << " pixel " << x << "," << y;
                    else if (mask.remainingAlpha(x, y) == 0) erased[y * width + x] = true;
                }
            ASSERT_EQ(mask.erasedPixels(), countErasedFromScratch(mask, picture, 16)) << "stamp " << i;
        }
    }
}

// A renderer reads the alpha as bytes, now and then: whenever it asks, every byte must
// show what is left, whatever stamps, resets and unread frames came before, at row widths
// around the byte and word sizes.
TEST(CoverageMaskTest, AlphaBytesShowWhatIsLeftWheneverTheyAreRead) {
    struct Case {
        int width;
        int readEvery;  // steps between reads; the first read comes only after that many
    };
    const Case cases[] = {{1, 1}, {7, 1}, {8, 2}, {9, 1}, {63, 3}, {64, 1}, {65, 5}, {130, 1}, {130, 7}};
    std::mt19937 rng(99);
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " read every " + std::to_string(c.readEvery));
        const int height = 19;
        const PixelImage picture =
            makePicture(c.width, height, [](int x, int y) { return (x * 7 + y * 3) % 5 ? 255 : 0; });
        CoverageMask mask(picture);
        std::uniform_real_distribution<float> coordX(-5, c.width + 5.0f), coordY(-5, height + 5.0f), radius(0.3f, 9);
        std::uniform_int_distribution<int> action(0, 19);
        for (int step = 1; step <= 120; ++step) {
            if (action(rng) == 0) {
                mask.reset();
            } else {
                const float x0 = coordX(rng), y0 = coordY(rng);
                const bool tap = action(rng) < 10;
                mask.stampSegment(x0, y0, tap ? x0 : coordX(rng), tap ? y0 : coordY(rng), radius(rng));
            }
            if (step % c.readEvery != 0) continue;
            const std::uint8_t* bytes = mask.alphaData();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(bytes[y * c.width + x], mask.remainingAlpha(x, y))
                        << "step " << step << " pixel " << x << "," << y;
        }
        // The run must have erased something, or it showed nothing.
        EXPECT_GT(mask.erasedPixels(), 0);
    }
}
