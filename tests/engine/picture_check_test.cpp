// What a picture's header tells before decoding, and the limits it is held to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/erase/picture_check.h"
#include "engine/erase/picture_raster.h"
#include "support/temp_dir.h"

using engine::checkPictureBytes;
using engine::PictureHeader;

namespace {

// Builds just the first 33 bytes of a PNG: the signature, the IHDR length 13 and type, both sides,
// then the rest of the header. The explicit length 16 is needed because the literal holds zero
// bytes, at which a plain C string would end.
std::string pngDeclaring(unsigned width, unsigned height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // PNG numbers are big-endian, so the shifts go from 24 down to 0: 20000 is 0x4E20 and becomes
    // the bytes 00 00 4E 20.
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    // Bit depth 8, colour type 6 (RGBA) and three zero method bytes, then four zeros where the
    // checksum belongs. Cases built on this header are expected to pass, so the check must not
    // insist on a matching checksum.
    return png + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

// A whole PNG: the header, then an IDAT whose length may lie, then IEND.
std::string pngWithData(unsigned width, unsigned height, unsigned declaredDataLength, const std::string& data) {
    // The declared length is written as given and never compared with data.size(), which lets a
    // case claim 0x40000012 bytes while holding three.
    std::string png = pngDeclaring(width, height);
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((declaredDataLength >> shift) & 0xff);
    png += "IDAT" + data + std::string(4, '\0');
    // The closing chunk has length 0 and its real checksum, 12 bytes in all; the length is spelt
    // out again because of the leading zeros.
    return png + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

// The attributes land inside the opening tag, so they must quote their values with single quotes
// or be empty. The inner rect has a width and height of its own, which must not be taken for the
// picture's.
std::string svg(const std::string& attributes) {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + "><rect width='5' height='5'/></svg>";
}

// Runs each header through checkPictureBytes and expects either a size or an error that contains
// the given words. A size of 0 by 0 with ok set means an SVG that is accepted but declares no
// size.
TEST(PictureCheck, TheDeclaredSizeIsReadAndHeldToTheLimits) {
    struct Case {
        std::string name, bytes;
        bool ok;
        int width, height;
        std::string error;
    };
    // Sides and area are limited apart: 8192 by 10 passes, while 8000 by 8000 fails although both
    // sides are below 8192, since it makes 64,000,000 pixels. Lengths in mm count 96 pixels to
    // 25.4 mm, so 10mm is 37.8 and rounds to 38. The PNG cut at 20 bytes still has its whole width
    // but no height.
    const Case cases[] = {
        {"small png", pngWithData(30, 20, 0, ""), true, 30, 20, ""},
        {"png at the side limit", pngWithData(8192, 10, 0, ""), true, 8192, 10, ""},
        {"85-byte png declaring 20000x20000", pngDeclaring(20000, 20000), false, 0, 0, "declares 20000x20000 pixels"},
        {"png over the pixel limit", pngDeclaring(8000, 8000), false, 0, 0, "more than the limit"},
        {"png of zero width", pngDeclaring(0, 10), false, 0, 0, "declares a zero size"},
        {"whole png", pngWithData(30, 20, 3, "abc"), true, 30, 20, ""},
        {"png without IEND", pngDeclaring(30, 20), false, 0, 0, "chunks are cut short"},
        // The decoder would loop for ever on the last bytes of such a file.
        {"png whose chunk runs past its end", pngWithData(4, 4, 0x40000012u, "abc"), false, 0, 0, "run past its end"},
        {"png with the top bit set", pngDeclaring(0x80000000u, 1), false, 0, 0, "more than the limit"},
        {"png cut in its header", pngDeclaring(10, 10).substr(0, 20), false, 0, 0, "cut short"},
        {"svg in pixels", svg("width='40' height='30'"), true, 40, 30, ""},
        {"svg in px and mm", svg("width='40px' height='10mm'"), true, 40, 38, ""},
        {"svg by its viewBox", svg("viewBox='0 0 64,48'"), true, 64, 48, ""},
        {"svg in percent falls back to the viewBox", svg("width='100%' height='100%' viewBox='0 0 12 9'"), true, 12, 9,
         ""},
        {"svg declaring no size", svg(""), true, 0, 0, ""},
        {"svg with a broken viewBox declares none", svg("height='900' viewBox='0 09 970000'"), true, 0, 0, ""},
        {"svg declaring a huge size", svg("width='100000' height='10'"), false, 0, 0, "more than the limit"},
        {"svg declaring a zero size", svg("width='0' height='10'"), false, 0, 0, "declares a zero size"},
        {"svg declaring a negative size", svg("width='-5' height='10'"), false, 0, 0, "declares a zero size"},
        {"svg declaring 1e999", svg("width='1e999' height='10'"), false, 0, 0, "not a number"},
        {"svg with no closing bracket", "<svg width='3'", false, 0, 0, "no complete <svg> tag"},
        {"empty", "", false, 0, 0, "the file is empty"},
        {"neither", "GIF89a....", false, 0, 0, "neither PNG nor SVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::PictureCheck check = checkPictureBytes(c.bytes);
        EXPECT_EQ(check.ok(), c.ok) << check.error();
        if (c.ok) {
            EXPECT_EQ(check->width, c.width);
            EXPECT_EQ(check->height, c.height);
        } else {
            // Looks for a part of the message, so its other wording can change without breaking
            // the case.
            EXPECT_NE(check.error().find(c.error), std::string::npos) << check.error();
        }
    }
}

TEST(PictureCheck, SvgTextAndElementsAreBounded) {
    std::string many = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    // The loop adds exactly kMaxSvgElements groups; the enclosing svg element brings the count to
    // one above the limit.
    for (int i = 0; i < engine::kMaxSvgElements; ++i) many += "<g/>";
    EXPECT_FALSE(checkPictureBytes(many + "</svg>").ok()) << "one element more than the limit, with the <svg> itself";
    std::string long_ = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    // The padding alone is as long as the limit, so the tags around it push the text over. It
    // follows a complete opening tag with a small size, which leaves the length as the reason to
    // refuse.
    long_ += std::string(engine::kMaxSvgBytes, ' ');
    const engine::PictureCheck check = checkPictureBytes(long_ + "</svg>");
    EXPECT_FALSE(check.ok());
    EXPECT_NE(check.error().find("bytes, more than the limit"), std::string::npos) << check.error();
}

// An SVG whose size the decoder would read differently (here 970000 wide) is never drawn
// at the decoder's idea of its size.
TEST(PictureCheck, AnSvgWithoutADeclaredSizeIsDrawnOnlyAtAGivenSize) {
    const std::string text = svg("height='900' viewBox='0 09 970000'");
    // A width of 0 leaves that side to the SVG's own size, which is missing here, so the call
    // fails even though a height of 34 is given.
    engine::PictureResult native = engine::rasterisePictureBytesQuietly(text, "odd.svg", 0, 34);
    ASSERT_FALSE(native);
    EXPECT_NE(native.error().find("declares no size of its own"), std::string::npos) << native.error();
    // With both sides given, nothing has to be read from the broken viewBox and the result has
    // exactly the size asked for.
    engine::PictureResult sized = engine::rasterisePictureBytesQuietly(text, "odd.svg", 20, 34);
    ASSERT_TRUE(sized) << sized.error();
    EXPECT_EQ(sized.value().width, 20);
    EXPECT_EQ(sized.value().height, 34);
}

// Only a plain file that opens is judged at its open, with the verdict a check by
// path gives; a link, a folder, a pipe or nothing at all is left to the caller.
TEST(PictureCheck, APlainFileIsJudgedAtItsOpenAndAnythingElseIsLeftToTheCaller) {
    TempDir dir;
    const std::string good = dir.write("good.svg", svg("width='10' height='10'"));
    dir.write("huge.png", pngDeclaring(20000, 20000));
    dir.write("empty.svg", "");
    std::filesystem::create_symlink(good, dir.path() / "link.svg");
    std::filesystem::create_directory(dir.path() / "folder.svg");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a check that
    // simply opened the path would hang the test.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.svg").c_str(), 0600), 0);
    struct Case {
        std::string name;
        bool judged;
    };
    // Judged does not mean accepted: huge.png and empty.svg get a verdict too, and that verdict is
    // a refusal.
    const Case cases[] = {
        {"good.svg", true},    {"huge.png", true},  {"empty.svg", true},    {"link.svg", false},
        {"folder.svg", false}, {"pipe.svg", false}, {"missing.svg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / c.name).string();
        // Two layers of result: an empty optional means the path was left to the caller, a filled
        // one holds the size or the error.
        const std::optional<engine::PictureCheck> quick = engine::checkPlainPictureFile(path);
        ASSERT_EQ(quick.has_value(), c.judged);
        if (!c.judged) continue;
        const engine::PictureCheck byPath = engine::checkPictureFile(path);
        // The quick verdict must match the check by path in outcome and then in width or error
        // text, so a caller may use either one.
        ASSERT_EQ(quick->ok(), byPath.ok());
        if (byPath.ok()) EXPECT_EQ(quick->value().width, byPath->width);
        else EXPECT_EQ(quick->error(), byPath.error());
    }
}

}  // namespace
