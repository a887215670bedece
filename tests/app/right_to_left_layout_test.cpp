// In a right-to-left language the screen is laid out for a reader who starts on the right.
#include <gtest/gtest.h>

#include "app/right_to_left_layout.h"
#include "game/data_manager.h"
#include "support/game_fixture.h"

namespace {

// Positions are local to each widget's parent and scales keep their sign, so a mirrored widget
// shows up as a change of sign: a button at x = -400 moves to 400, and a bar with scale 1 gets a
// negative one.
struct Layout {
    float restartX, languageX, barScaleX, arrowX, arrowScaleX, captionX, closeX;
};

Layout layoutOf(HeadlessGame& game) {
    auto& w = game.rt->world;
    engine::GameObject* screen = w.find("UIManager");
    // A missing widget is reported by name, but the null is still returned, because a fatal
    // assertion cannot be used in a function that returns a value. Every name asked for here must
    // therefore exist, as the results are dereferenced below.
    auto get = [&](const std::string& name) {
        engine::GameObject* o = screen ? screen->findInTree(name) : nullptr;
        EXPECT_TRUE(o) << name;
        return o;
    };
    engine::GameObject* next = get("NextLevelButton");
    // Hidden panels take their side when first shown.
    get("GalleryScreen")->setActive(true);
    // The layout has to run with the gallery open before anything is read; otherwise its close
    // button would still hold the place it had while hidden.
    game.frames(1);
    Layout l{get("RestartButton")->localPosition().x,
             get("Language Button")->localPosition().x,
             get("GiftProgress")->localScale().x,
             next->findChild("Arrow")->localPosition().x,
             next->findChild("Arrow")->localScale().x,
             next->findChild("Caption")->localPosition().x,
             get("GalleryScreen")->findChild("CloseButton")->localPosition().x};
    get("GalleryScreen")->setActive(false);
    return l;
}

TEST(RightToLeftLayout, HeaderArrowsAndPanelsAreMirroredForArabicAndBackForOthers) {
    HeadlessGame game;
    game.startShippedGame();
    game.frames(2);
    const Layout english = layoutOf(game);
    EXPECT_LT(english.restartX, 0);
    EXPECT_GT(english.arrowX, english.captionX) << "the arrow follows the caption to the right";
    EXPECT_GT(english.closeX, 0);

    ASSERT_TRUE(game.rt->localization.setCurrentLanguage("Arabic"));
    game.frames(1);
    const Layout arabic = layoutOf(game);
    // Exact negation means the button keeps its distance from the parent's origin and changes side
    // only.
    EXPECT_FLOAT_EQ(arabic.restartX, -english.restartX);
    EXPECT_FLOAT_EQ(arabic.languageX, -english.languageX);
    EXPECT_LT(arabic.barScaleX, 0) << "the gift bar fills from the right";
    EXPECT_LT(arabic.arrowX, arabic.captionX) << "the arrow leads to the left";
    EXPECT_LT(arabic.arrowScaleX, 0) << "and points left";
    EXPECT_FLOAT_EQ(arabic.closeX, -english.closeX);

    ASSERT_TRUE(game.rt->localization.setCurrentLanguage("French"));
    game.frames(1);
    const Layout french = layoutOf(game);
    // French is compared with the positions taken before Arabic, so this fails if the mirroring is
    // left in place or if switching back moves a widget to a third place.
    EXPECT_FLOAT_EQ(french.restartX, english.restartX);
    EXPECT_GT(french.barScaleX, 0);
    EXPECT_GT(french.arrowScaleX, 0);
    EXPECT_FLOAT_EQ(french.closeX, english.closeX);
}

TEST(RightToLeftLayout, AGameStartedInArabicIsMirroredFromItsFirstFrames) {
    HeadlessGame game;
    game.loadShippedTranslations();
    game.startShippedGame();
    DataManager::setLanguageStatus("Arabic");
    // A restart builds the screen afresh with Arabic already in force.
    game.rt->world.loadScene();
    game.frames(3);
    EXPECT_EQ(game.rt->localization.currentLanguage(), "Arabic");
    const Layout l = layoutOf(game);
    // There is no English layout to compare with in this run, so the signs alone are checked: the
    // first test shows the restart button left of zero in English.
    EXPECT_GT(l.restartX, 0);
    EXPECT_LT(l.barScaleX, 0);
}

}  // namespace
