// Where the game screen puts its pieces, against what the levels draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/utf8.h"
#include "engine/erase/erasable_surface.h"
#include "engine/render/font_chain.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_surface.h"
#include "engine/ui/widgets.h"
#include "game/level_check.h"
#include "game/ui_manager.h"
#include "support/game_fixture.h"

namespace {

// An upright rectangle with y growing upwards, so left must not exceed right nor bottom exceed
// top.
struct Box {
    float left, bottom, right, top;
    // The comparisons are strict, so boxes that merely touch don't overlap: one ending at x = 10
    // and one starting there are apart.
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// Turns a centre and full width and height into edges: centre x 5 with width 4 spans 3 to 7.
Box around(engine::Vec3 centre, float w, float h) {
    return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}

// Every visible picture of a level tree, in world units.
std::vector<Box> picturesOf(const engine::GameObject& root) {
    std::vector<Box> boxes;
    // A std::function, since the lambda has to call itself by name for the children.
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
        // Returning here skips the children too, as an inactive object hides its whole subtree.
        if (!o.activeSelf()) return;
        // The scale includes that of the parents. A mirrored object has a negative one, hence
        // std::abs below: without it left and right would swap and the overlap test would miss the
        // box. Size 200 at scale -0.5 gives a width of 100. Rotation isn't taken into account.
        engine::Vec3 s = o.lossyScale();
        if (auto* sp = o.getComponent<engine::Sprite>(); sp && sp->enabled() && sp->color.a > 0)
            boxes.push_back(around(o.position(), sp->size.x * std::abs(s.x), sp->size.y * std::abs(s.y)));
        if (auto* e = o.getComponent<engine::ErasableSurface>())
            boxes.push_back(around(o.position(), e->size.x * std::abs(s.x), e->size.y * std::abs(s.y)));
        for (auto& c : o.children()) walk(*c);
    };
    walk(root);
    return boxes;
}

TEST(ScreenLayout, TheWinTickCoversNoPictureOfAnyLevelEvenAtTheTopOfItsPop) {
    HeadlessGame game;
    game.startShippedGame();
    game.frames(2);
    engine::GameObject* screen = game.rt->world.find("UIManager");
    UIManager* ui = screen ? screen->getComponent<UIManager>() : nullptr;
    ASSERT_TRUE(ui && ui->tickIcon);
    engine::GameObject* tick = ui->tickIcon.get();
    auto* image = tick->getComponent<engine::ui::Image>();
    ASSERT_TRUE(image);
    const float overshoot = 1.12f;  // the pop-in grows a little past its size before it settles
    // The largest size of the pop is what gets tested: a tick 100 wide counts as 112.
    const Box tickBox = around(tick->position(), image->size.x * overshoot, image->size.y * overshoot);
    ASSERT_FALSE(game.catalogue().empty());
    for (const LoadedLevel& level : game.catalogue()) {
        // The win picture is a tree of its own beside the level, so it is walked separately. It
        // can be null, which the loop skips.
        const engine::GameObject* win = winPictureOf(*level.entry.levelPrefab);
        for (const engine::GameObject* tree :
             {static_cast<const engine::GameObject*>(level.entry.levelPrefab.get()), win}) {
            if (!tree) continue;
            for (const Box& b : picturesOf(*tree))
                EXPECT_FALSE(tickBox.overlaps(b))
                    << level.file << ": " << tree->name() << " has a picture at [" << b.left << ", " << b.bottom << ", "
                    << b.right << ", " << b.top << "]";
        }
    }
}

// How a text widget shows a text, as the window draws it: its lines and the scale it is shrunk
// to so that it fits its box.
struct Fitted {
    std::vector<std::u32string> lines;
    // Stays at 1 when the text already fits, and also when no surface could be rendered.
    float scale = 1;
};

// Wraps and renders the text with the same pixel size and width, so that the lines and the scale
// describe the same layout.
Fitted fit(engine::FontChain& fonts, const engine::ui::Text& widget, const std::string& text) {
    const int px = static_cast<int>(widget.fontSize);
    // A width of 0 stands for no wrapping. The line breaker gets 1e30 in its place, a limit no
    // text reaches.
    const int wrap = widget.wrap ? static_cast<int>(widget.size.x) : 0;
    Fitted f;
    auto widthOf = [&](std::u32string_view s) { return static_cast<float>(engine::textWidth(fonts, s, px)); };
    f.lines = engine::wrapLines(engine::decodeUtf8(text), wrap > 0 ? static_cast<float>(wrap) : 1e30f, widthOf);
    auto surface = engine::renderTextSurface(fonts, text, px, wrap, engine::TextAlign::Center);
    if (!surface) return f;
    // The tightest limit wins and text is never enlarged. For a wrapping box of 600 by 100 and a
    // surface of 500 by 200 the candidates are 1, 1.2 and 0.5, so the scale is 0.5. Height counts
    // only for a wrapping widget.
    f.scale = std::min({1.0f, widget.size.x / surface->w, widget.wrap ? widget.size.y / surface->h : 1.0f});
    return f;
}

size_t wordCount(const std::u32string& line) {
    size_t words = 0;
    bool inWord = false;
    for (char32_t c : line) {
        // Counts a word at its first character, so repeated or trailing spaces add nothing: "a  bc
        // " has 2. Only the plain space separates words.
        if (c != U' ' && !inWord) ++words;
        inWord = c != U' ';
    }
    return words;
}

struct ScreenTexts : ::testing::Test {
    void SetUp() override {
        game.startShippedGame();
        game.frames(2);
        // Without a font nothing could be measured, so the test stops here with a hint.
        ASSERT_FALSE(fonts.empty()) << "no font installed (scripts/install-deps installs them)";
        screen = game.rt->world.find("UIManager");
        ASSERT_TRUE(screen);
    }
    // Searches below the UIManager object only, and gives null if the object or its Text is
    // missing.
    const engine::ui::Text* widget(const std::string& name) {
        engine::GameObject* o = screen->findInTree(name);
        return o ? o->getComponent<engine::ui::Text>() : nullptr;
    }
    HeadlessGame game;
    engine::FontChain fonts{engine::FontChain::defaultFiles(shippedDataDir())};
    engine::GameObject* screen = nullptr;
};

// Readable: a title keeps at least 40 px of its size on at most two lines, in every language.
TEST_F(ScreenTexts, EveryTitleFitsOnTwoLinesAtAReadableSizeInEveryLanguage) {
    const engine::ui::Text* title = widget("TitleText");
    ASSERT_TRUE(title);
    auto& loc = game.rt->localization;
    // Guards the loop below, which would pass without checking anything if no languages had
    // loaded.
    ASSERT_GE(loc.languages().size(), 4u);
    for (const std::string& language : loc.languages()) {
        // Has to come before translate, which answers in the current language.
        loc.setCurrentLanguage(language);
        for (const LoadedLevel& level : game.catalogue()) {
            const std::string text = loc.translate(level.entry.titleTerm);
            Fitted f = fit(fonts, *title, text);
            EXPECT_LE(f.lines.size(), 2u) << language << " " << level.file << ": " << text;
            // The size on screen is the font size times the shrink: 64 px at 0.7 gives 44.8 and
            // passes, at 0.5 it gives 32 and fails.
            EXPECT_GE(f.scale * title->fontSize, 40) << language << " " << level.file << ": " << text;
        }
    }
}

// The no-connection card's advice is read at arm's length and never leaves a word alone on a line.
TEST_F(ScreenTexts, TheNoConnectionAdviceIsReadableAndKeepsNoWordAloneInEveryLanguage) {
    const engine::ui::Text* advice = widget("Advice");
    ASSERT_TRUE(advice);
    auto& loc = game.rt->localization;
    for (const std::string& language : loc.languages()) {
        loc.setCurrentLanguage(language);
        const std::string text = loc.translate("NO_CONNECTION_TEXT");
        ASSERT_FALSE(text.empty()) << language;
        Fitted f = fit(fonts, *advice, text);
        EXPECT_GE(f.scale * advice->fontSize, 36) << language << ": " << text;
        // A text that fits on one line may be a single word; the rule is about words left over by
        // wrapping.
        if (f.lines.size() > 1) {
            for (const std::u32string& line : f.lines)
                EXPECT_GE(wordCount(line), 2u) << language << ": a word alone in " << text;
        }
    }
}

}  // namespace
