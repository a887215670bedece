// The check that a text stands on the face of the picture under it, clear of its edge, and
// shows against it.
#include "app/ink_on_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A 20x20 picture drawn over the box (0, 0, 20, 20): `face` in rows 4 to 15 of the columns
// from faceLeft on, `margin` everywhere else.
engine::PixelImage picture(Rgba face, Rgba margin, int faceLeft = 0) {
    engine::PixelImage p;
    p.width = p.height = 20;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgba c = y >= 4 && y < 16 && x >= faceLeft ? face : margin;
            p.rgba.insert(p.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return p;
}

// Four opaque pixels in 16 bytes. Over a box of 4x4 their centres lie 1 and 3 from its left and
// top edges, which gives the numbers in the cases below.
engine::PixelImage solidInk() {
    engine::PixelImage ink;
    ink.width = ink.height = 2;
    ink.rgba.assign(16, 255);
    return ink;
}

constexpr Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};
constexpr engine::Color kWhiteText{1, 1, 1, 1};

TEST(InkOnPicture, InkCountsOnlyWhereTheFaceIsOpaqueAndClearOfItsEdge) {
    struct Case {
        const char* what;
        SDL_FRect inkBox;
        Rgba margin;
        engine::Color tint;
        // With 10 the face takes columns 10 to 19. Ink over x 14 to 18 is sampled at 15 and 17, on
        // the face; mirrored, the same points read columns 4 and 2, which are margin.
        int faceLeft;
        bool mirrored;
        float clearance;
        // Of the four ink pixels. In the box at y 4 the centres are at 5 and 7: with a clearance
        // of 2 the upper two reach row 3, above the face, and fail, while the lower two reach only
        // row 5. In the box at y 18 the lower two are at 21, outside the picture.
        int offFace;
    };
    const SDL_FRect middle{8, 8, 4, 4};
    const std::vector<Case> cases = {
        {"in the middle of the face", middle, kClear, kWhiteText, 0, false, 2, 0},
        {"over the transparent margin above", {8, 0, 4, 4}, kClear, kWhiteText, 0, false, 0, 4},
        {"half over the top edge", {8, 2, 4, 4}, kClear, kWhiteText, 0, false, 0, 2},
        {"on the face but too near its top edge", {8, 4, 4, 4}, kClear, kWhiteText, 0, false, 2, 2},
        {"on the same place with no clearance asked", {8, 4, 4, 4}, kClear, kWhiteText, 0, false, 0, 0},
        {"over a faint shadow", {8, 0, 4, 4}, {0, 0, 0, 40}, kWhiteText, 0, false, 0, 4},
        {"past the picture's box", {8, 18, 4, 4}, kBlack, kWhiteText, 0, false, 0, 2},
        {"on a face the image fades to half", middle, kClear, {1, 1, 1, 0.5f}, 0, false, 0, 4},
        {"on the right half, the face on the left", {14, 8, 4, 4}, kClear, kWhiteText, 10, false, 0, 0},
        {"on the right half, mirrored face", {14, 8, 4, 4}, kClear, kWhiteText, 10, true, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::PixelImage panel = picture(kBlack, c.margin, c.faceLeft);
        // The picture's 20 pixels lie over a box of 20, so a clearance of 2 is two of its pixels.
        const InkOnPicture on =
            inkOnPicture(solidInk(), c.inkBox, kWhiteText, panel, {0, 0, 20, 20}, c.tint, c.mirrored, c.clearance);
        // Ink off the face is still ink that shows, so the total stays at four in every case.
        EXPECT_EQ(on.inkPixels, 4);
        EXPECT_EQ(on.offFace, c.offFace);
    }
}

TEST(InkOnPicture, ContrastIsBetweenTheTextAndTheFaceUnderIt) {
    struct Case {
        const char* what;
        Rgba face;
        engine::Color text;
        engine::Color tint;
        // A narrow range, as the ratio is a computed fraction: the grey 0x77 has a luminance near
        // 0.18, and 1.05 / 0.23 is about 4.5. Equal colours give exactly 1, so there both bounds
        // are the same.
        double low, high;
    };
    const std::vector<Case> cases = {
        {"white on black", kBlack, kWhiteText, kWhiteText, 20.9, 21.0},
        {"white on white", kWhite, kWhiteText, kWhiteText, 1.0, 1.0},
        {"black on white", kWhite, {0, 0, 0, 1}, kWhiteText, 20.9, 21.0},
        {"white on mid grey", {0x77, 0x77, 0x77, 255}, kWhiteText, kWhiteText, 4.4, 4.6},
        {"white on a light grey", {0xc9, 0xc3, 0xda, 255}, kWhiteText, kWhiteText, 1.6, 1.8},
        {"white on white tinted black", kWhite, kWhiteText, {0, 0, 0, 1}, 20.9, 21.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InkOnPicture on =
            inkOnPicture(solidInk(), {8, 8, 4, 4}, c.text, picture(c.face, kClear), {0, 0, 20, 20}, c.tint, false, 0);
        EXPECT_GE(on.contrast, c.low);
        EXPECT_LE(on.contrast, c.high);
    }
}

TEST(InkOnPicture, SurfacePixelsKeepTheirAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    auto* row = static_cast<std::uint32_t*>(s->pixels);
    row[0] = 0x80ff0000u;  // half-opaque red
    // pitch counts bytes and the pointer steps by four, so this is row 1, column 2, in opaque
    // blue.
    row[s->pitch / 4 + 2] = 0xff0000ffu;
    const engine::PixelImage p = pixelsOf(s);
    // The pixels were copied, so the surface can go before they are checked.
    SDL_FreeSurface(s);
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    ASSERT_TRUE(p.isConsistent());
    EXPECT_EQ(p.alphaAt(0, 0), 0x80);
    // ARGB8888 keeps alpha in the top bits of the word; after the conversion red must be the first
    // byte.
    EXPECT_EQ(p.rgba[0], 0xff);
    EXPECT_EQ(p.alphaAt(2, 1), 0xff);
    EXPECT_EQ(p.rgba[(3 + 2) * 4 + 2], 0xff);  // blue
    // A pixel that was never written stays transparent.
    EXPECT_EQ(p.alphaAt(1, 0), 0);
}

}  // namespace
