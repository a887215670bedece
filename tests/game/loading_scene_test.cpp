/*
 * Steps the loading screen frame by frame and checks its text, its bar and the moment the first
 * level appears. The bar shows the time used up before the current frame, so the first frame shows
 * 0%, and the level is placed one frame after the bar is full. The tests choose the frame length
 * and loading time so that these frames can be counted exactly.
 */
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/loading_scene.h"
#include "support/game_fixture.h"

namespace {

struct LoadingTest : ::testing::Test {
    void start(double step, float loadTime) {
        game = std::make_unique<HeadlessGame>(step);
        game->loadShippedTranslations();
        game->startGameScene({makePictureLevel("L1", "T1")});
        loading = game->rt->world.findComponent<LoadingScene>();
        ASSERT_NE(loading, nullptr);
        // Replaces the time set by the scene. It must happen before the first frame, while the
        // countdown has not begun.
        loading->loadTime = loadTime;
    }
    std::string text() { return loading->loadingText->text; }
    float bar() { return loading->slider->value(); }
    bool loaded() { return LevelManager::instance->gameObject()->childCount() > 0; }
    bool panelUp() { return loading->loadingPopup->activeSelf(); }

    std::unique_ptr<HeadlessGame> game;
    LoadingScene* loading = nullptr;
};

TEST_F(LoadingTest, TheBarFillsFrameByFrameAndTheLevelLoadsOneFrameAfterItIsFull) {
    start(1.0, 8);
    std::vector<std::string> texts;
    // Frame n shows (n - 1) / 8, so the ninth is the first to show a full bar, and the level must
    // still be absent then.
    for (int i = 0; i < 9; ++i) {
        game->frame();
        texts.push_back(text());
        EXPECT_FALSE(loaded()) << "frame " << i + 1;
        EXPECT_TRUE(panelUp());
    }
    // 0.125 shows 12 and 0.375 shows 38: halves go to the even neighbour.
    EXPECT_EQ(texts, (std::vector<std::string>{"LOADING 0%", "LOADING 12%", "LOADING 25%", "LOADING 38%", "LOADING 50%",
                                               "LOADING 62%", "LOADING 75%", "LOADING 88%", "LOADING 100%"}));
    EXPECT_EQ(bar(), 1.0f);
    game->frame();
    EXPECT_TRUE(loaded());
    EXPECT_FALSE(panelUp());
    game->frames(3);
    EXPECT_EQ(LevelManager::instance->gameObject()->childCount(), 1u);  // loaded once
}

TEST_F(LoadingTest, ABarAtNinetyNinePointSixShowsOneHundredButWaitsForTheFullBar) {
    start(1.0, 250);
    // The 250th frame shows 249 / 250 = 0.996, whose 99.6 rounds to 100. Frame 251 fills the bar
    // and frame 252 loads, so the load depends on the bar and not on the rounded text.
    game->frames(250);  // the bar now stands at 0.996
    EXPECT_NEAR(bar(), 0.996f, 1e-4);
    EXPECT_EQ(text(), "LOADING 100%");
    EXPECT_FALSE(loaded());
    game->frames(2);
    EXPECT_TRUE(loaded());
}

TEST_F(LoadingTest, ALongPauseStillShowsOneHundredAndLoadsNextFrame) {
    start(1.0 / 60, 8);
    game->frames(3);
    // The app comes back from the background: one very long frame.
    game->rt->clock.setFixedStep(120);
    game->frame();
    // Three short frames leave 7.95 s, and the long one takes 120 s from that, giving about -112.
    // The remaining time is not held at zero.
    EXPECT_LT(loading->loadTimeRemain, -100);
    EXPECT_EQ(text(), "LOADING 1%");  // 3/480 of the bar: the value is taken before the subtraction
    game->rt->clock.setFixedStep(1.0 / 60);
    // The overshoot is now visible to the bar: 120.05 / 8 is far above 1 and is shown as 100%.
    game->frame();
    EXPECT_EQ(text(), "LOADING 100%");
    game->frame();
    EXPECT_TRUE(loaded());
}

TEST_F(LoadingTest, AMissingTranslationLeavesTheLineStartingWithTheBlank) {
    // Built by hand because start() would load the translations.
    game = std::make_unique<HeadlessGame>(1.0);
    game->startGameScene({makePictureLevel("L1", "T1")});  // no translations loaded
    loading = game->rt->world.findComponent<LoadingScene>();
    game->frame();
    EXPECT_EQ(text(), " 0%");
}

TEST_F(LoadingTest, ABarAlreadyFullNeverLoads) {
    start(1.0, 8);
    loading->slider->setValue(5);  // clamps to 1
    EXPECT_EQ(bar(), 1.0f);
    // Twice the ten frames that an eight-second bar normally needs at this step, so a load that
    // was merely late would show up.
    game->frames(20);
    EXPECT_FALSE(loaded());
}

TEST(LoadingComponent, WaitsEightSecondsUnlessTheSceneSaysOtherwise) { EXPECT_EQ(LoadingScene{}.loadTime, 8.0f); }

// Our scene asks for a two-second bar: at 60 frames a second the level is there after
// about 2 seconds and two frames, and not before.
TEST(LoadingInOurScene, TheBarTakesTwoSeconds) {
    HeadlessGame game(1.0 / 60);
    game.startGameScene({makePictureLevel("L1", "T1")});
    auto* loading = game.rt->world.findComponent<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadTime, 2.0f);
    auto loaded = [] { return LevelManager::instance->gameObject()->childCount() > 0; };
    // 119 frames are just short of two seconds. The bar is due to fill at frame 121 and the level
    // to load at 122; the four frames below reach 123, which leaves one spare for rounding in the
    // summed steps.
    game.frames(119);
    EXPECT_FALSE(loaded());
    game.frames(4);
    EXPECT_TRUE(loaded());
}

TEST_F(LoadingTest, TheLoadingTermFollowsTheLanguage) {
    start(1.0, 8);
    DataManager::setLanguageStatus("French");  // applied at the first frame
    game->frame();
    // Only the start is compared, including the blank, so the percentage does not matter here.
    EXPECT_EQ(text().rfind("CHARGEMENT ", 0), 0u) << text();
}

}  // namespace
