// The level catalogue is read beside the loading bar's frames: no frame waits for it, a
// full bar does, and its log lines reach the game's log from the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/work_aside.h"
#include "game/catalogue_aside.h"
#include "game/level_manager.h"
#include "game/loading_scene.h"
#include "support/game_fixture.h"

namespace {

// Tests a level reading that runs on a second thread, from its start until the main thread takes
// the levels and the log lines held for them. The first tests drive the reading object alone, with
// a CapturedLog as the current log so that exact lines can be compared. The fixture tests put a
// reading held back by a promise into a running game and choose when it ends. The last two run
// whole games, over a folder with a broken file and across a scene reload. Waits on the promise
// are capped at ten seconds, so a reading that is never released still ends.
struct CapturedLog {
    engine::Log log;
    CapturedLog() {
        log.setEchoToStderr(false);
        log.setCapture(true);
        engine::Log::setCurrent(&log);
    }
    // The current log points at this object's own member, so it must be cleared before the member
    // goes. It is set to null, not back to whichever log was current before.
    ~CapturedLog() { engine::Log::setCurrent(nullptr); }
    int count(const std::string& text) const {
        int n = 0;
        // A line adds one however often the text occurs in it.
        for (const std::string& line : log.captured()) n += line.find(text) != std::string::npos;
        return n;
    }
};

// Runs until the condition holds or five seconds have gone (the reading is on another thread).
bool soon(
    const std::function<bool()>& condition, const std::function<void()>& step = [] {}) {
    // The condition is checked before the deadline, so one that already holds returns true without
    // a step. A step that blocks can overrun the five seconds, as the time is read only between
    // steps.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(CatalogueAside, TheReadingsLinesWaitForTheLevelsAndComeOnceWithTheirCount) {
    CapturedLog captured;
    std::promise<void> release;
    // A shared future can be copied into the reading's closure, where a plain one could only be
    // moved.
    std::shared_future<void> released = release.get_future().share();
    std::thread::id readOn;
    auto aside = CatalogueAside::start([&readOn, released](engine::Log& log) {
        // Written on the reading's thread and compared only after arrived() has returned true;
        // looking at it earlier would be a race.
        readOn = std::this_thread::get_id();
        log.error("level file skipped: 02-b.json: not well-formed JSON");
        log.warning("a warning of the reading");
        released.wait_for(std::chrono::seconds(10));
        std::vector<LoadedLevel> levels;
        levels.push_back(makePictureLevel("A", "T1"));
        levels.push_back(makePictureLevel("C", "T3"));
        return levels;
    });
    // A call that blocked would come back only once the ten-second cap had let the reading finish,
    // and would then return true and fail here.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(aside->arrived()) << "the reading waits for its release";
    EXPECT_EQ(captured.count("level file skipped"), 0) << "nothing is written from the reading's thread";
    release.set_value();
    ASSERT_TRUE(soon([&] { return aside->arrived(); }));
    EXPECT_NE(readOn, std::this_thread::get_id()) << "read beside the caller";
    // The whole log is compared, so the order counts too: the reading's own lines first, as it
    // wrote them, then the count of its levels.
    EXPECT_EQ(captured.log.captured(),
              (std::vector<std::string>{"error: level file skipped: 02-b.json: not well-formed JSON",
                                        "warning: a warning of the reading", "level catalogue: 2 levels"}));
    ASSERT_EQ(aside->levels().size(), 2u);
    EXPECT_EQ(aside->levels()[1].entry.titleTerm, "T3");
    EXPECT_TRUE(aside->arrived());
    EXPECT_EQ(captured.log.captured().size(), 3u) << "taken again, nothing is written twice";
}

TEST(CatalogueAside, LevelsAlreadyInArriveAtOnceAndWaitingForThemReadsTheRest) {
    CapturedLog captured;
    std::vector<LoadedLevel> one;
    one.push_back(makePictureLevel("A", "T1"));
    auto given = CatalogueAside::ready(std::move(one));
    EXPECT_TRUE(given->arrived());
    EXPECT_EQ(given->levels().size(), 1u);
    EXPECT_EQ(captured.count("level catalogue: 1 levels"), 1);

    auto slow = CatalogueAside::start([](engine::Log&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::vector<LoadedLevel> levels;
        levels.push_back(makePictureLevel("B", "T2"));
        return levels;
    });
    ASSERT_EQ(slow->levels().size(), 1u) << "levels() waits for the reading";
    EXPECT_EQ(slow->levels()[0].entry.titleTerm, "T2");
    // Both catalogues hold one level and write to the same captured log, so the second identical
    // line makes two.
    EXPECT_EQ(captured.count("level catalogue: 1 levels"), 2);
}

TEST(CatalogueAside, AtTheEndOfARunAReadingUnderWayStillReachesTheLog) {
    CapturedLog captured;
    // Neither arrived() nor levels() is called on this one, so settle() alone must not write a
    // count.
    auto untaken = CatalogueAside::ready({});
    untaken->settle();
    EXPECT_EQ(captured.count("level catalogue"), 0) << "a given catalogue nobody took has nothing to say";
    auto reading = CatalogueAside::start([](engine::Log& log) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        log.error("level file skipped: 09-z.json: not well-formed JSON");
        return std::vector<LoadedLevel>{};
    });
    // Nobody has asked for these levels either, yet settle() waits out the 30 ms and writes the
    // lines, with a count even for an empty result.
    reading->settle();
    EXPECT_EQ(captured.log.captured(),
              (std::vector<std::string>{"error: level file skipped: 09-z.json: not well-formed JSON",
                                        "level catalogue: 0 levels"}));
    reading->settle();
    EXPECT_EQ(captured.log.captured().size(), 2u);
}

// The whole game on a catalogue whose reading the test holds back.
struct LateCatalogueTest : ::testing::Test {
    // The scene is built with the level "Early" and its catalogue is then replaced by a held-back
    // reading of "Late", so the name of the placed level tells which of the two was used.
    void SetUp() override {
        game.loadShippedTranslations();
        game.startGameScene({makePictureLevel("Early", "T1")});
        loading = game.rt->world.findComponent<LoadingScene>();
        ASSERT_NE(loading, nullptr);
        loading->loadTime = 0.5f;
        // This local future hides the member flag of the same name: the reading waits on the
        // future, while the flag records that the promise is spoken for.
        std::shared_future<void> released = release.get_future().share();
        LevelManager::instance->levelsToCome = CatalogueAside::start([released](engine::Log&) {
            released.wait_for(std::chrono::seconds(10));
            std::vector<LoadedLevel> levels;
            levels.push_back(makePictureLevel("Late", "T2"));
            return levels;
        });
    }
    void TearDown() override {
        // Setting a promise twice throws, so a test that releases the reading itself must also set
        // the flag.
        if (!released) release.set_value();
    }
    engine::GameObject* placed() const {
        engine::GameObject* holder = LevelManager::instance->gameObject();
        return holder->childCount() > 0 ? holder->child(0) : nullptr;
    }

    HeadlessGame game{1.0 / 60.0};
    LoadingScene* loading = nullptr;
    std::promise<void> release;
    bool released = false;
};

// In a window frames follow the wall clock, so the full bar waits frame after frame.
TEST_F(LateCatalogueTest, AFullBarWaitsForTheCatalogueWhileFramesGoOn) {
    game.rt->clock.setFixedStep(0);
    auto windowFrame = [&] { game.rt->frame(1.0 / 60.0); };
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 120; ++i) windowFrame();  // four times the bar
    // Five seconds is half the reading's cap, so a single frame that waited for the reading would
    // break this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "no frame waited for the reading";
    EXPECT_EQ(loading->slider->value(), 1.0f);
    EXPECT_EQ(loading->loadingText->text, "LOADING 100%");
    EXPECT_EQ(placed(), nullptr) << "no level before the catalogue is in";
    EXPECT_TRUE(loading->loadingPopup->activeSelf()) << "the full bar stays up";
    EXPECT_TRUE(LevelManager::instance->level.empty());

    release.set_value();
    released = true;
    // The level is placed within a frame, so frames have to go on running between the checks.
    ASSERT_TRUE(soon([&] { return placed() != nullptr; }, windowFrame));
    EXPECT_EQ(placed()->name(), "Late") << "the level of the catalogue that came, not the one of the scene's build";
    EXPECT_EQ(LevelManager::instance->currentTerm, "T2");
    EXPECT_FALSE(loading->loadingPopup->activeSelf());
    EXPECT_EQ(LevelManager::instance->gameObject()->childCount(), 1u);
}

// On a fixed step game time owes nothing to the wall clock: the full bar waits for a slow reading
// within its frame, so the level comes at the same frame however long the reading took.
TEST_F(LateCatalogueTest, OnAFixedStepTheLevelComesAtTheSameFrameHoweverSlowTheReading) {
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        release.set_value();
    });
    // Set before the other thread has released anything, so that TearDown leaves the promise to
    // that thread.
    released = true;
    int frames = 0;
    while (placed() == nullptr && frames < 120) {
        game.frame();
        ++frames;
    }
    // Joined before the assertion, since a failed ASSERT returns at once and destroying a thread
    // still joinable ends the program.
    releaser.join();
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(placed()->name(), "Late");
    // 0.5 s at 60 frames a second is 30 frames, which leaves two to spare.
    EXPECT_LE(frames, 32) << "a bar of 0.5 s at 60 frames a second, and no frame more for the reading";
}

TEST(CatalogueAside, TheGamesFolderReadingWritesItsSkippedFilesBeforeTheCount) {
    TempDir content;
    content.write("levels/01-a.json", R"({"title": "A", "root": {"name": "A"}})");
    // The text stops after the colon, so the parse fails and two of the three files remain.
    content.write("levels/02-broken.json", R"({"title": )");
    content.write("levels/03-c.json", R"({"title": "C", "root": {"name": "C"}})");
    GameRun run = HeadlessGame::headlessRun();
    run.contentDir = content.str();
    HeadlessGame game(run);
    game.startShippedGame();
    ASSERT_EQ(game.catalogue().size(), 2u);
    std::vector<std::string> catalogueLines;
    for (const std::string& line : game.logLines())
        if (line.find("level file skipped") != std::string::npos || line.rfind("level catalogue: ", 0) == 0)
            catalogueLines.push_back(line);
    EXPECT_EQ(catalogueLines,
              (std::vector<std::string>{"error: level file skipped: 02-broken.json: not well-formed JSON",
                                        "level catalogue: 2 levels"}));
}

TEST(CatalogueAside, AReloadedSceneHasTheLevelsAtOnceAndTheCountIsLoggedOnce) {
    HeadlessGame game;
    game.startShippedGame();
    auto placed = [] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; };
    // The first reading runs on another thread, so this wait goes by the wall clock and not by a
    // number of frames.
    ASSERT_TRUE(soon(placed, [&] { game.frame(); }));
    const size_t count = LevelManager::instance->level.size();
    ASSERT_GT(count, 0u);
    game.rt->world.requestReload();
    game.frame();  // the reload happens at the end of the frame
    ASSERT_TRUE(game.runUntil([] { return LevelManager::instance != nullptr; }));
    game.frames(2);
    // Checked two frames into the new scene, before the wait for its bar to place a level.
    EXPECT_EQ(LevelManager::instance->level.size(), count) << "the catalogue that is in is taken as the bar starts";
    ASSERT_TRUE(game.runUntil(placed, 1000)) << "the loading bar of the new scene places the level";
    int logged = 0;
    for (const std::string& line : game.logLines()) logged += line.rfind("level catalogue: ", 0) == 0;
    EXPECT_EQ(logged, 1);
}

}  // namespace
