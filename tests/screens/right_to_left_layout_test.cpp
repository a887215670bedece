// In a right-to-left language the screen is laid out for a reader who starts on the right.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game/data_manager.h"
#include "screens/right_to_left_layout.h"
#include "support/game_fixture.h"

namespace {

// One reading of the screen. All values are local to the parent, so mirroring a position means
// changing its sign, and mirroring a bar or an arrow means a negative x scale.
struct Layout {
    float restartX, languageX, barScaleX, arrowX, arrowScaleX, captionX, closeX;
};

// Needs a scene that is already built. It opens the gallery, lets one frame pass and closes it
// again, so each reading also moves the game on by a frame.
Layout layoutOf(HeadlessGame& game) {
    auto& w = game.rt->world;
    engine::GameObject* screen = w.find("UIManager");
    // Searches only below UIManager, so an object of the same name elsewhere in the scene is not
    // measured by mistake. A missing object is reported under its name.
    auto get = [&](const std::string& name) {
        engine::GameObject* o = screen ? screen->findInTree(name) : nullptr;
        EXPECT_TRUE(o) << name;
        return o;
    };
    engine::GameObject* next = get("NextLevelButton");
    // Hidden panels take their side when first shown.
    get("GalleryScreen")->setActive(true);
    game.frames(1);
    // The values are matched to the fields by position and are all floats, so a changed order
    // would still compile. Keep it the same as in Layout.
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

// Reads the same screen three times in one run: in English as the reference, in Arabic for the
// mirrored side, and in French to see that the mirroring is undone.
TEST(RightToLeftLayout, HeaderArrowsAndPanelsAreMirroredForArabicAndBackForOthers) {
    HeadlessGame game;
    game.startShippedGame();
    game.frames(2);
    const Layout english = layoutOf(game);
    EXPECT_LT(english.restartX, 0);
    EXPECT_GT(english.arrowX, english.captionX) << "the arrow follows the caption to the right";
    EXPECT_GT(english.closeX, 0);

    // The switch is made while the screen is already up, and the frame after it gives the layout
    // time to follow.
    ASSERT_TRUE(game.rt->localization.setCurrentLanguage("Arabic"));
    game.frames(1);
    const Layout arabic = layoutOf(game);
    // The mirrored place is the exact opposite: a button at -400 in English has to stand at 400 in
    // Arabic.
    EXPECT_FLOAT_EQ(arabic.restartX, -english.restartX);
    EXPECT_FLOAT_EQ(arabic.languageX, -english.languageX);
    EXPECT_LT(arabic.barScaleX, 0) << "the gift bar fills from the right";
    EXPECT_LT(arabic.arrowX, arabic.captionX) << "the arrow leads to the left";
    EXPECT_LT(arabic.arrowScaleX, 0) << "and points left";
    EXPECT_FLOAT_EQ(arabic.closeX, -english.closeX);

    ASSERT_TRUE(game.rt->localization.setCurrentLanguage("French"));
    game.frames(1);
    const Layout french = layoutOf(game);
    // Compared with the English numbers and not just by sign, so a position that drifts with each
    // switch would be noticed.
    EXPECT_FLOAT_EQ(french.restartX, english.restartX);
    EXPECT_GT(french.barScaleX, 0);
    EXPECT_GT(french.arrowScaleX, 0);
    EXPECT_FLOAT_EQ(french.closeX, english.closeX);
}

// Here the language is stored through DataManager and no call to setCurrentLanguage follows. The
// rebuilt scene has to pick up the stored choice by itself.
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
    // The restart button has a negative x in English, so a positive one shows that the screen came
    // up mirrored.
    EXPECT_GT(l.restartX, 0);
    EXPECT_LT(l.barScaleX, 0);
}

// The settings row, the loading bar and the chosen language's frame (its tick at one end)
// read from the right in Arabic, and come back for a left-to-right language.
TEST(RightToLeftLayout, TheSettingsRowTheLoadingBarAndTheLanguageFramesTurnRound) {
    HeadlessGame game;
    game.startShippedGame();
    game.frames(2);
    engine::GameObject* screen = game.rt->world.find("UIManager");
    ASSERT_NE(screen, nullptr);
    // The loading bar is looked up below Canvas, while the settings row and the language pane are
    // looked up below UIManager.
    auto* loadingBar = game.rt->world.find("Canvas")->findInTree("LoadingBar");
    ASSERT_NE(loadingBar, nullptr);
    engine::GameObject* pane = screen->findInTree("Pane");
    ASSERT_NE(pane, nullptr);
    pane->setActive(true);  // hidden panels take their side when first shown
    game.frames(1);
    const char* row[] = {"SoundButton",    "MusicButton",   "VibrationButton",
                         "SettingsButton", "GalleryButton", "Help Button"};
    // Holds the English positions in the order of row, so index i means the same button in both.
    std::vector<float> englishX;
    for (const char* name : row) englishX.push_back(screen->findChild(name)->localPosition().x);
    // Arabic comes first so that the English pass has something to undo. In the other order it
    // would pass even if nothing ever turned back.
    for (const char* language : {"Arabic", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(game.rt->localization.setCurrentLanguage(language));
        game.frames(1);
        // Serves as factor for the positions and as expected sign for the scales: -1 turns an x of
        // 300 into -300, and 1 leaves it alone.
        const float side = std::string(language) == "Arabic" ? -1.f : 1.f;
        for (size_t i = 0; i < std::size(row); ++i)
            EXPECT_FLOAT_EQ(screen->findChild(row[i])->localPosition().x, side * englishX[i]) << row[i];
        // Only the sign is compared, which leaves the size of the scale free.
        EXPECT_EQ(loadingBar->localScale().x < 0, side < 0) << "the loading bar fills from the right in Arabic";
        // The frames of all four entries must turn, not just that of the language in force.
        for (const char* entry : {"English", "Vietnamese", "Arabic", "French"})
            EXPECT_EQ(pane->findInTree(entry)->findChild("Frame")->localScale().x < 0, side < 0) << entry;
    }
}

}  // namespace
