/*
 * Checks how text gets from a string to pixels: cut to a length, wrapped into lines, split into
 * runs by direction and by font, and drawn; the last test covers the rounded rectangle. The
 * wrapping tests measure one unit per character, so they need no font. Tests on the Fonts fixture
 * load real font files and mostly compare one drawing with another, since exact sizes depend on
 * the fonts. There, right-to-left text goes through prepareRightToLeft before it is split or
 * drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/i18n/bidi.h"
#include "engine/i18n/localization.h"
#include "engine/i18n/text_cut.h"
#include "engine/render/font_chain.h"
#include "engine/render/shape_surfaces.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_surface.h"

namespace {

using engine::decodeUtf8;

// One unit per character, so widths are easy to reason about.
float charCount(std::u32string_view s) { return static_cast<float>(s.size()); }

TEST(TextLayout, LinesBreakAtSpacesAndRightToLeftLinesFillFromTheRight) {
    struct Case {
        const char* what;
        std::u32string text;
        float width;
        std::vector<std::u32string> lines;
    };
    // Visual order of three Arabic words read A, B, C: C is leftmost.
    const std::u32string a = U"\uFE91\uFE8E", b = U"\uFEDF\uFE8E", c = U"\uFEE3\uFE8E";
    // The long word stays whole although its 16 characters pass the limit of 6. In the even case
    // "Tap the sun" has 11 and would fit in 12, yet both lines get 7. The right-to-left case puts
    // what is read first, the right end, on the first line: b, a space and a make exactly 5, so c
    // goes to the second. Empty text gives one empty line, not none.
    const Case cases[] = {
        {"fits", U"Tap the sun", 20, {U"Tap the sun"}},
        {"breaks", U"Tap the sun now", 8, {U"Tap the", U"sun now"}},
        {"own line breaks kept", U"One\nTwo three", 20, {U"One", U"Two three"}},
        {"a long word alone", U"a incomprehensible b", 6, {U"a", U"incomprehensible", U"b"}},
        // Greedy filling would leave "now" alone on the second line.
        {"even lines", U"Tap the sun now", 12, {U"Tap the", U"sun now"}},
        {"right to left", c + U" " + b + U" " + a, 5, {b + U" " + a, c}},
        {"empty", U"", 5, {U""}},
    };
    for (const Case& k : cases) EXPECT_EQ(engine::wrapLines(k.text, k.width, charCount), k.lines) << k.what;
}

TEST(TextLayout, EachCharacterOfAParagraphIsMeasuredAFewTimesNotOncePerWordOfItsLine) {
    struct Case {
        const char* what;
        std::u32string text;
        float width;
    };
    std::u32string manyWords;
    for (int i = 0; i < 20000; ++i) manyWords += U"ab ";
    std::u32string arabicWords;
    for (int i = 0; i < 20000; ++i) arabicWords += U"\uFE91\uFE8E ";
    const Case cases[] = {
        {"20000 words on wide lines", manyWords, 3000},
        {"20000 words on narrow lines", manyWords, 10},
        {"20000 right-to-left words", arabicWords, 3000},
        {"one word of 300000 accents", U"a" + std::u32string(300000, U'\u0301'), 100},
    };
    for (const Case& k : cases) {
        std::size_t measured = 0;
        auto counting = [&measured](std::u32string_view s) {
            measured += s.size();
            return static_cast<float>(s.size());
        };
        const std::vector<std::u32string> lines = engine::wrapLines(k.text, k.width, counting);
        EXPECT_LE(measured, 3 * k.text.size()) << k.what;
        std::size_t kept = 0;
        for (const std::u32string& line : lines) {
            // Only a single word may be wider than the limit; a line with a space in it could have
            // been broken there.
            EXPECT_TRUE(line.size() <= k.width || line.find(U' ') == std::u32string::npos) << k.what;
            kept += line.size();
        }
        // A break swallows the space it falls on, so the lines together can be shorter than the
        // text. One character per line and one more may be missing.
        EXPECT_GE(kept + lines.size(), k.text.size() - 1) << k.what << ": every word is kept";
    }
}

TEST(TextCut, ATextFromOutsideIsCutBetweenCharactersNeverInsideOne) {
    struct Case {
        const char* what;
        std::string in;
        std::size_t max;
        std::string out;
    };
    const std::string accent = "\xcc\x81";  // U+0301, combining acute
    std::string accents;
    for (int i = 0; i < 300000; ++i) accents += accent;
    // The limit counts characters as a reader sees them, not bytes or code points: a letter with
    // its marks is one, and so are emoji joined by U+200D. A letter under 300000 accents is
    // dropped, although the text is within its limit of 40. Some literals are split in two because
    // a hex escape takes in every hex digit after it: c and d written straight after \xa9 would
    // become part of that escape.
    const Case cases[] = {
        {"short text kept", "Doodle Pond", 40, "Doodle Pond"},
        {"cut at forty", std::string(50, 'x'), 40, std::string(40, 'x')},
        {"a two-byte letter is never split",
         "ab\xc3\xa9"
         "cd",
         3, "ab\xc3\xa9"},
        {"a letter keeps its marks", "ae" + accent + accent + "z", 2, "ae" + accent + accent},
        {"vietnamese with two marks", "Tro\xcc\x9b\xcc\x80i", 3, "Tro\xcc\x9b\xcc\x80"},
        {"emoji family is one character", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7!",
         1, "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"},
        {"arabic with a vowel mark", "\xd8\xa8\xd9\x8e\xd8\xa7", 1, "\xd8\xa8\xd9\x8e"},
        {"300000 accents on a letter end the text", "Go" + std::string("a") + accents, 40, "Go"},
        {"300000 accents alone", accents, 40, ""},
        {"malformed bytes count one each",
         "\xff\xfe"
         "abc",
         3,
         "\xff\xfe"
         "a"},
        {"a sequence cut short at the end", "ab\xe2\x80", 40, "ab\xe2\x80"},
        {"nothing allowed", "abc", 0, ""},
    };
    for (const Case& k : cases) EXPECT_EQ(engine::cutToCharacters(k.in, k.max), k.out) << k.what;
}

struct Fonts : ::testing::Test {
    engine::FontChain fonts{engine::FontChain::defaultFiles(std::string(RUBOUT_SOURCE_DIR) + "/data")};
    // A fatal failure here keeps the test body from running, so the bodies can count on a loaded
    // font.
    void SetUp() override { ASSERT_FALSE(fonts.empty()) << "no font installed (scripts/install-deps installs them)"; }
};

TEST_F(Fonts, EveryCharacterOfEveryShippedTranslationHasAFont) {
    engine::Localization loc;
    ASSERT_TRUE(loc.loadFolder(std::string(RUBOUT_SOURCE_DIR) + "/data/i18n"));
    ASSERT_GE(loc.languages().size(), 4u);
    int checked = 0;
    for (const std::string& language : loc.languages()) {
        loc.setCurrentLanguage(language);
        for (const std::string& term : loc.termNames()) {
            for (char32_t c : decodeUtf8(loc.translate(term))) {
                if (c == U'\n') continue;
                // fontFor gives the index of a font; a result not below size() means that none has
                // the character.
                EXPECT_LT(fonts.fontFor(c), fonts.size())
                    << language << " " << term << ": no font has U+" << std::hex << static_cast<unsigned>(c);
                ++checked;
            }
        }
    }
    // Without this the test would pass on translations that are all empty.
    EXPECT_GT(checked, 0);
}

TEST(TextLayout, RightToLeftRunsOfAVisualLineAreReadBackForTheShaper) {
    struct Case {
        const char* what;
        std::u32string visual;
        std::vector<engine::DisplayPiece> pieces;
    };
    const std::u32string word = U"\u0627\u0644\u0645";  // alef lam meem as written
    const std::u32string turned(word.rbegin(), word.rend());
    // Pieces come from left to right as on screen, but the text of a right-to-left piece is in
    // reading order. A space between word and number belongs to the word and changes sides with
    // it: in the case of word, digits, word, the left piece ends in a space on screen and starts
    // with one when read.
    const Case cases[] = {
        {"latin only", U"Level 12", {{U"Level 12", false}}},
        {"number then word", U"12 " + turned, {{U"12", false}, {word + U" ", true}}},
        {"two words one run", turned + U" " + turned, {{word + U" " + word, true}}},
        {"word, digits, word", turned + U" 20 " + turned, {{U" " + word, true}, {U"20", false}, {word + U" ", true}}},
        {"arabic-indic digits read left to right",
         U"\u0661\u0662 " + turned,
         {{U"\u0661\u0662", false}, {word + U" ", true}}},
        {"empty", U"", {}},
    };
    for (const Case& c : cases) {
        auto pieces = engine::displayPieces(c.visual);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, c.pieces[i].text) << c.what << " piece " << i;
            EXPECT_EQ(pieces[i].rightToLeft, c.pieces[i].rightToLeft) << c.what << " piece " << i;
        }
    }
}

TEST_F(Fonts, MixedScriptsSplitIntoRunsAndNeutralsStayWithTheirRun) {
    std::u32string arabic = decodeUtf8(engine::prepareRightToLeft("المستوى"));
    std::u32string text = U"Màn 12 " + arabic + U" 3";
    auto runs = fonts.runs(text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, U"Màn 12 ");
    // Digits and spaces go with the run before them, so the closing 3 stays in the Arabic run
    // instead of starting a third. The font of that run must then have glyphs for them too, which
    // the loop below checks.
    EXPECT_EQ(runs[1].text, arabic + U" 3");
    EXPECT_NE(runs[0].font, runs[1].font);
    for (auto& run : runs)
        for (char32_t c : run.text) EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.font(run.font, 20), c));
}

// Counts pixels more than half covered, read as 32-bit values with alpha in the top byte. Rows are
// found by pitch, which is in bytes, since a row can be longer than its pixels.
int opaquePixels(SDL_Surface* s) {
    int n = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) n += (row[x] >> 24) > 128;
    }
    SDL_UnlockSurface(s);
    return n;
}

TEST_F(Fonts, ATextIsDrawnWithinItsWrapWidthOnAsManyLinesAsItNeeds) {
    std::string title = engine::prepareRightToLeft("امنح رجل الثلج يوما مشمسا");
    auto one = engine::renderTextSurface(fonts, title, 40, 0, engine::TextAlign::Center);
    ASSERT_TRUE(one);
    // Just over half of the one-line width: 400 would give 210. That forces a break and leaves
    // some room to share the words between two lines.
    int wrap = one->w / 2 + 10;
    auto wrapped = engine::renderTextSurface(fonts, title, 40, wrap, engine::TextAlign::Center);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->w, wrap);
    // Two lines: the second follows at reading distance, closer than the fonts' full boxes.
    EXPECT_GT(wrapped->h, one->h * 3 / 2);
    EXPECT_GT(opaquePixels(wrapped.get()), 200) << "the letters are drawn";
    // Empty text gives no surface, so a caller must test the result before using it.
    EXPECT_FALSE(engine::renderTextSurface(fonts, "", 40, 0, engine::TextAlign::Center));
    auto vietnamese = engine::renderTextSurface(fonts, "Cho người tuyết một ngày nắng", 40, 0, engine::TextAlign::Left);
    ASSERT_TRUE(vietnamese);
    EXPECT_GT(opaquePixels(vietnamese.get()), 200);
}

// Arabic is joined and placed by the font's own rules: lam and alef become the one ligature
// the font draws for them, and a vowel mark sits on its letter instead of taking room.
TEST_F(Fonts, ArabicIsShapedWithTheFontsLigaturesAndMarks) {
    auto widthOf = [&](const char* logical) {
        auto s = engine::renderTextSurface(fonts, engine::prepareRightToLeft(logical), 60, 0, engine::TextAlign::Left);
        // -1 stands for no surface; for the pair of letters, the check that lamAlef is above 0
        // catches it before the widths are compared.
        return s ? s->w : -1;
    };
    auto drawn = [&](const char* logical) {
        return engine::renderTextSurface(fonts, engine::prepareRightToLeft(logical), 60, 0, engine::TextAlign::Left);
    };
    const int lamAlef = widthOf("\u0644\u0627");
    const int lamThenAlef = widthOf("\u0644") + widthOf("\u0627");
    ASSERT_GT(lamAlef, 0);
    EXPECT_LT(lamAlef, lamThenAlef);
    // Joined letters lose their free-standing tails: a joined word is narrower than its letters apart.
    EXPECT_LT(widthOf("\u0628\u0628\u0628"), 3 * widthOf("\u0628"));
    auto plain = drawn("\u0628\u0627\u0628");
    auto voweled = drawn("\u0628\u064E\u0627\u0628");  // a fatha on the first beh
    ASSERT_TRUE(plain && voweled);
    EXPECT_LE(std::abs(voweled->w - plain->w), 2) << "the mark takes no room of its own";
    EXPECT_GT(opaquePixels(voweled.get()), opaquePixels(plain.get()) + 10) << "the mark is drawn";
}

TEST(Shapes, ARoundedRectangleIsSolidInsideClearInItsCornersAndSmoothOnItsEdge) {
    auto s = engine::roundedRectSurface(100, 60, 20, 1);
    ASSERT_TRUE(s);
    auto alpha = [&](int x, int y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        return static_cast<int>(row[x] >> 24);
    };
    // The surface can be larger than the shape. The margin is taken to be the same on every side,
    // and the points below are counted from the shape's own corner.
    int pad = (s->w - 100) / 2;
    EXPECT_EQ(alpha(pad + 50, pad + 30), 255);
    EXPECT_EQ(alpha(pad + 1, pad + 1), 0) << "the corner is cut";
    EXPECT_EQ(alpha(pad + 50, pad + 1), 255);
    // The arc of the corner has pixels part covered, and none outside it are.
    int partial = 0, outsideArc = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            int a = alpha(pad + x, pad + y);
            // Distance from the middle of the pixel to the arc's centre at (20, 20). The radius is
            // 20, so the limit of 21 leaves one pixel for the smooth edge.
            float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
            partial += a > 0 && a < 255;
            outsideArc += d > 21 && a > 0;
        }
    EXPECT_GT(partial, 10);
    EXPECT_EQ(outsideArc, 0);
}

}  // namespace
