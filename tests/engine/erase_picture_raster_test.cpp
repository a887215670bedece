/*
 * Writes small pictures into a folder of its own for each test, draws them with rasterisePicture
 * and checks the sizes, pixels and error texts that come back. The fixture switches log capture on
 * before the test body, because the failure checks read the last captured log line as well as the
 * returned error. The closing test uses neither files nor the fixture: it feeds packed 32-bit
 * pixels to straightFromPremultiplied and compares the bytes with a plain division.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/erase/picture_raster.h"
#include "engine/erase/straight_alpha.h"

using engine::PictureResult;
using engine::PixelImage;
using engine::rasterisePicture;

namespace {

// Channels are int rather than bytes so that a failed comparison prints 255 as a number and not as
// a character.
struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

// Rows lie tightly packed, four bytes to a pixel: in an 80 wide image pixel (10, 20) starts at
// byte (20 * 80 + 10) * 4 = 6440. x and y must lie inside the image, so tests check its size
// first.
Pixel pixelAt(const PixelImage& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class PictureRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side, and tests within one run, from
        // sharing files. Leftovers of an earlier run that had the same id are removed before the
        // folder is made.
        dir_ =
            std::filesystem::path(RUBOUT_TEST_TMP) / ("erase-raster-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Log::current().setCapture(true);
        // Old lines have to go, or the check of the last captured line could be met by an earlier
        // test's failure.
        engine::Log::current().clearCaptured();
    }
    void TearDown() override {
        engine::Log::current().setCapture(false);
        std::filesystem::remove_all(dir_);
    }

    std::string writeText(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        // Binary mode writes the bytes unchanged, zero bytes included, since the string carries
        // its own length. The unnamed stream closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // A 4x2 PNG: left half opaque blue, right half fully transparent.
    std::string writePng(const std::string& name) {
        struct Free {
            void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
        };
        // RGBA32 names the byte order in memory, red first, on machines of either endianness,
        // which is what lets the pixels below be copied as plain byte quadruples.
        std::unique_ptr<SDL_Surface, Free> surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32));
        EXPECT_TRUE(surface) << SDL_GetError();
        // An ASSERT cannot be used in a function that returns a value, so the empty path tells the
        // caller to stop.
        if (!surface) return {};
        for (int y = 0; y < 2; ++y) {
            // Rows are stepped by pitch, the real row length in bytes, which may be more than the
            // 16 bytes that four pixels take.
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < 4; ++x) {
                // The transparent half keeps blue at 255, so a test can see whether colour
                // survives under zero alpha.
                const std::uint8_t px[4] = {0, 0, 255, static_cast<std::uint8_t>(x < 2 ? 255 : 0)};
                std::copy(px, px + 4, row + x * 4);
            }
        }
        const auto path = (dir_ / name).string();
        EXPECT_EQ(IMG_SavePNG(surface.get(), path.c_str()), 0) << IMG_GetError();
        return path;
    }

    // Fails with a message naming the file, and says so in the log.
    void expectFailureNaming(const PictureResult& result, const std::string& path, const std::string& what) {
        // A fatal check leaves only this helper; the calling test carries on with its next case.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(path), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(what), std::string::npos) << result.error();
        const auto lines = engine::Log::current().captured();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(path), std::string::npos) << lines.back();
    }

    std::filesystem::path dir_;
};

// The red part ends at exactly half the width and the rest is left undrawn, so at any scale the
// left half is opaque and the right half transparent.
const char* kHalfRedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";

}  // namespace

TEST_F(PictureRasterTest, SvgIsDrawnAtTheRequestedSize) {
    const std::string path = writeText("half.svg", kHalfRedSvg);
    const PictureResult result = rasterisePicture(path, 80, 40);
    ASSERT_TRUE(result.ok()) << result.error();
    const PixelImage& image = result.value();
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.height, 40);
    ASSERT_TRUE(image.isConsistent());
    // Twenty units on 80 pixels is a scale of 4, so the red ends at x = 40. Columns 39 and 41 sit
    // on either side of that edge.
    EXPECT_EQ(pixelAt(image, 10, 20), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 39, 39).a, 255);
    EXPECT_EQ(pixelAt(image, 41, 0).a, 0);
    EXPECT_EQ(pixelAt(image, 79, 39).a, 0);
}

TEST_F(PictureRasterTest, ZeroSidesMeanNativeSizeOrKeptAspect) {
    const std::string path = writeText("half.svg", kHalfRedSvg);
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    // A zero side follows from the other one: 60 is three times the native 20, so the height is 3
    // * 10 = 30, and 50 is five times the native 10, so the width is 100.
    const Case cases[] = {{0, 0, 20, 10}, {60, 0, 60, 30}, {0, 50, 100, 50}};
    for (const Case& c : cases) {
        const PictureResult result = rasterisePicture(path, c.width, c.height);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result.value().width, c.expectWidth) << c.width << "x" << c.height;
        EXPECT_EQ(result.value().height, c.expectHeight) << c.width << "x" << c.height;
        // The left half stays red whatever the size.
        EXPECT_EQ(pixelAt(result.value(), c.expectWidth / 4, c.expectHeight / 2), (Pixel{255, 0, 0, 255}));
        // The quarter points stay well clear of the colour edge: at 60x30 they are x = 15 and x =
        // 45, with the edge at 30.
        EXPECT_EQ(pixelAt(result.value(), c.expectWidth * 3 / 4, c.expectHeight / 2).a, 0);
    }
}

TEST_F(PictureRasterTest, PngKeepsItsPixelsAndScales) {
    const std::string path = writePng("blue.png");
    ASSERT_FALSE(path.empty());

    const PictureResult native = rasterisePicture(path);
    ASSERT_TRUE(native.ok()) << native.error();
    // These are fatal because the loops below index the pixels by this size.
    ASSERT_EQ(native.value().width, 4);
    ASSERT_EQ(native.value().height, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixelAt(native.value(), x, y).a, x < 2 ? 255 : 0) << x << "," << y;
            // Blue is expected in the transparent half too: the result holds straight alpha, and a
            // picture at its native size must not lose the colour under zero alpha.
            EXPECT_EQ(pixelAt(native.value(), x, y).b, 255) << x << "," << y;
        }
    }
    EXPECT_EQ(pixelAt(native.value(), 0, 0), (Pixel{0, 0, 255, 255}));

    const PictureResult scaled = rasterisePicture(path, 16, 8);
    ASSERT_TRUE(scaled.ok()) << scaled.error();
    EXPECT_EQ(scaled.value().width, 16);
    EXPECT_EQ(scaled.value().height, 8);
    ASSERT_TRUE(scaled.value().isConsistent());
    // Opposite corners are sampled because smoothing may mix the halves near their edge, now at x
    // = 8.
    EXPECT_EQ(pixelAt(scaled.value(), 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(scaled.value(), 15, 7).a, 0);
}

TEST_F(PictureRasterTest, MissingFileIsNamed) {
    const std::string path = (dir_ / "nowhere.png").string();
    expectFailureNaming(rasterisePicture(path, 10, 10), path, "not found");
}

TEST_F(PictureRasterTest, FilesThatAreNotPicturesAreNamed) {
    struct Case {
        std::string name, content;
    };
    // The cut header needs its explicit length of 16, as the zero bytes in it would otherwise end
    // the string early: 8 signature bytes, 4 of chunk length and 4 of chunk name.
    const Case cases[] = {
        {"notes.png", "this is a shopping list, not a picture\n"},
        {"empty.png", ""},
        {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},  // a PNG header and nothing after it
    };
    for (const Case& c : cases) {
        const std::string path = writeText(c.name, c.content);
        expectFailureNaming(rasterisePicture(path, 10, 10), path, "not a readable picture");
    }
    // The name ends like a picture's but belongs to a folder, which must be told apart from a file
    // that cannot be decoded.
    const std::string folder = (dir_ / "folder.svg").string();
    std::filesystem::create_directories(folder);
    expectFailureNaming(rasterisePicture(folder, 10, 10), folder, "not a regular file");
}

TEST_F(PictureRasterTest, UnusableSizesAreRefused) {
    const std::string svg = writeText("half.svg", kHalfRedSvg);
    expectFailureNaming(rasterisePicture(svg, -1, 10), svg, "bad target size");
    expectFailureNaming(rasterisePicture(svg, 100000, 10), svg, "too large");
    expectFailureNaming(rasterisePicture(svg, 8000, 8000), svg, "too large");
    // Keeping the aspect of a very wide picture must not run past the limit either.
    const std::string wide = writeText("wide.svg",
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"100\"><rect "
                                       "width=\"1\" height=\"100\"/></svg>");
    // The picture is 1 wide and 100 high, so a width of 1000 with the aspect kept asks for a
    // height of 100000. The limit has to be applied to the derived side, not just to the sides
    // passed in.
    expectFailureNaming(rasterisePicture(wide, 1000, 0), wide, "too large");
}

TEST_F(PictureRasterTest, SvgWithNothingToDrawIsRefused) {
    const std::string path =
        writeText("flat.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>");
    // Asking for a proper target size does not rescue a picture without any area; it fails the
    // same way as at native size.
    expectFailureNaming(rasterisePicture(path, 10, 10), path, "not a readable picture");
    expectFailureNaming(rasterisePicture(path), path, "not a readable picture");
}

namespace {

// The conversion as it was first written: three divisions per pixel.
std::array<std::uint8_t, 4> byDivision(std::uint32_t p) {
    // Alpha sits in the top byte, then red, green and blue; the result is ordered red, green,
    // blue, alpha.
    const std::uint32_t a = p >> 24;
    // Guards the division, and drops whatever colour was stored: 0x00FFFFFF becomes four zeros.
    if (a == 0) return {0, 0, 0, 0};
    // Adding a / 2 rounds to nearest: 64 under alpha 128 gives (16320 + 64) / 128 = 128. A channel
    // above alpha wraps in the cast instead of being clamped: 255 under alpha 64 gives 1016,
    // stored as 248, and the tested conversion must match that as well.
    auto straight = [a](std::uint32_t c) { return static_cast<std::uint8_t>((c * 255 + a / 2) / a); };
    return {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF), static_cast<std::uint8_t>(a)};
}

std::array<std::uint8_t, 4> converted(std::uint32_t p) {
    std::array<std::uint8_t, 4> out{};
    engine::straightFromPremultiplied(&p, 1, out.data());
    return out;
}

TEST(StraightAlpha, EveryPixelComesOutByteForByteAsTheDivisionGaveIt) {
    const std::vector<std::uint32_t> pixels = {
        0x00000000, 0x00FFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF123456, 0x80808080, 0x80404040,
        0x01010101, 0x01000001, 0x02010101, 0x7F7F0000, 0xFE010203, 0xFEFEFEFE, 0x40FF0000,  // a channel above alpha
        0xC0C08040, 0x03020100, 0x55555555, 0xAA2A552A,
    };
    // These go one at a time so that a mismatch prints the pixel in hex; the sweep below only
    // counts.
    for (std::uint32_t p : pixels) EXPECT_EQ(converted(p), byDivision(p)) << std::hex << p;
    // And every alpha with every channel value, in each of the three places.
    std::vector<std::uint32_t> all;
    // Red takes c, green 255 - c and blue the low byte of 7 * c. As 7 is odd, that byte also runs
    // through all 256 values, so 65536 pixels cover every alpha and value pair in each place.
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c) all.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF));
    std::vector<std::uint8_t> out(all.size() * 4);
    engine::straightFromPremultiplied(all.data(), all.size(), out.data());
    // One count gives a single failure instead of up to 262144 messages.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::array<std::uint8_t, 4> want = byDivision(all[i]);
        for (std::size_t k = 0; k < 4; ++k) wrong += out[i * 4 + k] != want[k];
    }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
