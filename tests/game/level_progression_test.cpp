/*
 * Checks how a stored level number becomes a loaded level, and how the play clock and the log
 * follow along. The scene tests run a catalogue of three small levels without a window: they store
 * a number, let the loading screen finish, then look at the child that the level manager holds.
 * Loading and reloading take effect across a frame, so the order of storing, waiting and stepping
 * frames matters in them. The remaining tests cover the index and rounding sums, an empty
 * catalogue and second copies of the managers.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/time_manager.h"
#include "support/game_fixture.h"

namespace {

// Levels count from 1 and entries from 0, so level 51 of 50 entries gives (51 - 1) mod 50 = 0, the
// first entry again, and level 100 gives 99 mod 50 = 49, the last.
TEST(CatalogueIndex, RepeatsTheCatalogueForEver) {
    struct Case {
        int level;
        size_t count, index;
    };
    const Case cases[] = {{1, 50, 0}, {50, 50, 49}, {51, 50, 0}, {100, 50, 49}, {101, 50, 0},
                          {3, 3, 2},  {4, 3, 0},    {6, 3, 2},   {1, 1, 0},     {7, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(LevelManager::catalogueIndex(c.level, c.count), c.index) << c.level;
}

// Rounding halves away from zero would turn 12.5 into 13, where 12 is expected. Times too large
// for an int stop at its limits.
TEST(TimeManagerRounding, HalvesGoToTheEvenNeighbour) {
    TimeManager t;
    const std::pair<float, int> cases[] = {{12.5f, 12}, {13.5f, 14}, {2.5f, 2},        {-2.5f, -2},
                                           {0.49f, 0},  {7.51f, 8},  {1e12f, INT_MAX}, {-1e12f, INT_MIN}};
    for (auto [seconds, whole] : cases) {
        t.startTime = seconds;
        EXPECT_EQ(t.getTime(), whole) << seconds;
    }
}

// A frame lasts a quarter of a second here, so 8 frames make 2 s and 50 make 12.5 s.
struct ProgressionTest : ::testing::Test {
    HeadlessGame game{0.25};
    void SetUp() override {
        std::vector<LoadedLevel> levels;
        for (int i = 1; i <= 3; ++i)
            levels.push_back(makePictureLevel("L" + std::to_string(i), "T" + std::to_string(i)));
        game.startGameScene(std::move(levels));
    }
    engine::GameObject* holder() { return LevelManager::instance->gameObject(); }
    // Gives an empty name when no level is held, so a test whose wait ran out fails on the name
    // instead of reading a missing child.
    std::string loadedName() {
        return holder()->childCount() ? holder()->child(holder()->childCount() - 1)->name() : "";
    }
    // ASSERT_TRUE leaves just this helper; the calling test goes on after a failed wait.
    void waitForFirstLevel() {
        ASSERT_TRUE(game.runUntil([&] { return holder()->childCount() == 1; }));
    }
};

TEST_F(ProgressionTest, LoadLevelReplacesTheLevelAtTheEndOfTheFrameAndResetsTheClock) {
    // Stored before the wait, because the loading screen picks the level when it finishes: (5 - 1)
    // mod 3 = 1, hence L2.
    DataManager::setCurrentLevel(5);  // entry 1 of three
    waitForFirstLevel();
    EXPECT_EQ(loadedName(), "L2");
    EXPECT_EQ(LevelManager::instance->currentTerm, "T2");
    game.frames(8);
    EXPECT_GT(TimeManager::instance->startTime, 1.9f);
    LevelManager::instance->LoadLevel(6);
    EXPECT_EQ(holder()->childCount(), 2u);  // the outgoing level stays until the frame ends
    // The clock is back at zero straight after the call, before a frame has run.
    EXPECT_EQ(TimeManager::instance->startTime, 0);
    game.frame();
    ASSERT_EQ(holder()->childCount(), 1u);
    EXPECT_EQ(loadedName(), "L3");
    EXPECT_EQ(LevelManager::instance->currentTerm, "T3");
}

// The number reported is the stored 8, not the 7 just solved, and 12.5 s is logged as 12 because
// the half goes to the even neighbour.
TEST_F(ProgressionTest, NextLevelReportsThePassOfTheLevelAboutToLoadWithTheWholeTime) {
    waitForFirstLevel();
    game.rt->log.clearCaptured();
    DataManager::setCurrentLevel(8);  // as a solved level 7 leaves it
    game.frames(50);                  // 12.5 s, win panel included
    LevelManager::instance->NextLevel();
    EXPECT_TRUE(game.logContains(
        "\"level\":8,\"difficulty\":\"easy\",\"duration\":12,\"status\":\"pass\",\"where\":\"storymode\""));
    game.frame();
    EXPECT_EQ(loadedName(), "L2");  // level 8 of three entries
}

// A plain remainder of -4 - 1 would be negative and no valid index, so such numbers fall back to
// the first entry.
TEST_F(ProgressionTest, LevelNumbersBelowOneLoadTheFirstLevelWithALogLine) {
    DataManager::setCurrentLevel(-4);
    waitForFirstLevel();
    EXPECT_EQ(loadedName(), "L1");
    EXPECT_TRUE(game.logContains("below 1"));
}

TEST_F(ProgressionTest, RestartRebuildsTheSceneKeepsTheStoreAndLoadsTheStoredLevel) {
    waitForFirstLevel();
    // A handle, not an address: the new manager may well be made where the old one was.
    engine::Ref<LevelManager> before(LevelManager::instance.get());
    DataManager* keeper = DataManager::instance;
    // L1 is on show while 3 is stored, so finding L3 after the reload proves that the store
    // decides, not the level last shown.
    DataManager::setCurrentLevel(3);  // the win already advanced it
    game.rt->world.requestReload();
    game.frame();
    EXPECT_NE(LevelManager::instance, nullptr);
    EXPECT_FALSE(before) << "the old level manager went with its scene";
    EXPECT_EQ(DataManager::instance, keeper);
    EXPECT_EQ(holder()->childCount(), 0u);  // the loading screen runs again
    waitForFirstLevel();
    EXPECT_EQ(loadedName(), "L3");
}

TEST(EmptyCatalogue, TheLoadingScreenStillFinishesAndSaysWhy) {
    HeadlessGame game(0.5);
    game.startGameScene({});
    engine::GameObject* panel = game.rt->world.find("LoadingPanel");
    ASSERT_NE(panel, nullptr);
    engine::Ref<engine::GameObject> panelRef(panel);
    ASSERT_TRUE(game.runUntil([&] { return !panelRef->activeSelf(); }, 100));
    EXPECT_TRUE(game.logContains("catalogue is empty"));
    // Frames go on with no level loaded, which must not crash.
    game.frames(5);
}

TEST(SingleInstances, NewcomersRemoveTheirObjects) {
    HeadlessGame game;
    auto& world = game.rt->world;
    world.createObject("lm1")->addComponent<LevelManager>();
    world.createObject("tm1")->addComponent<TimeManager>();
    // Noted before the newcomers arrive, so the last two checks can tell that neither took over
    // the first one's place.
    LevelManager* lm = LevelManager::instance;
    TimeManager* tm = TimeManager::instance;
    // A handle turns empty once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> lm2(world.createObject("lm2"));
    lm2->addComponent<LevelManager>();
    engine::Ref<engine::GameObject> tm2(world.createObject("tm2"));
    tm2->addComponent<TimeManager>();
    game.frame();
    EXPECT_FALSE(lm2);
    EXPECT_FALSE(tm2);
    EXPECT_EQ(LevelManager::instance, lm);
    EXPECT_EQ(TimeManager::instance, tm);
}

}  // namespace
