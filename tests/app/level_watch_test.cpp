// rubout --level: the game on one level file that is put in place again whenever the file or
// one of its pictures changes, and that stays open, showing the fault, while the file is broken.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/level_watch.h"
#include "engine/render/sprite.h"
#include "game/level_manager.h"
#include "support/game_fixture.h"
#include "support/level_json.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string levelWithPicture(const std::string& partName, const std::string& picture = "art/spot.svg") {
    return R"({"title": "TITLE_SUNNY_DAY", "root": {"name": "Level", "components": [
        {"type": "PrefabLevelControllerType1", "deleteThis": [")" +
           partName + R"("]}],
        "children": [{"name": ")" +
           partName + R"(", "sprite": ")" + picture + R"(", "size": [200, 200]}]}})";
}

// The game of rubout --level on a content folder of the test's own, with the shipped translations.
GameRun watchedRun(const TempDir& content) {
    GameRun run = HeadlessGame::headlessRun();
    run.levelFile = content.write("levels/01-try.json", levelWithPicture("Sun"));
    content.write("art/spot.svg", kSpotSvg);
    fs::create_directory_symlink(shippedDataDir() + "/i18n", content.path() / "i18n");
    run.levelWatchInterval = 20ms;
    return run;
}

class WatchedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        game.startShippedGame();
        ASSERT_TRUE(game.runUntil([] { return loadedLevel() != nullptr; }));
    }

    // The fault on show, "" while the file is sound.
    std::string fault() {
        auto* reloader = game.rt->world.findComponent<LevelReloader>();
        return reloader && reloader->fault ? *reloader->fault : "reloader missing";
    }

    static engine::GameObject* loadedLevel() {
        LevelManager* levels = LevelManager::instance;
        return levels && levels->gameObject()->childCount() > 0 ? levels->gameObject()->child(0) : nullptr;
    }

    // Frames run with a little real time between them, so the watch's thread gets its turn.
    bool waitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 300; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
            game.frames(2);
        }
        return condition();
    }

    // Some file systems stamp whole seconds only: a rewrite must look different.
    void rewrite(const std::string& relative, const std::string& text) {
        content.write(relative, text);
        fs::path p = content.path() / relative;
        fs::last_write_time(p, fs::last_write_time(p) + 2s);
    }

    engine::GameObject* banner() { return game.rt->world.find("Canvas")->findInTree("LevelFault"); }

    TempDir content;
    HeadlessGame game{watchedRun(content)};
};

TEST_F(WatchedLevel, AChangedFileIsPutInPlaceAndABrokenOneKeepsTheGameGoingWithItsFault) {
    ASSERT_TRUE(loadedLevel()->findInTree("Sun"));
    rewrite("levels/01-try.json", levelWithPicture("Moon"));
    ASSERT_TRUE(waitFor([] { return loadedLevel() && loadedLevel()->findInTree("Moon"); }));
    EXPECT_TRUE(game.logContains("level reloaded: 01-try.json"));

    rewrite("levels/01-try.json", levelWithPicture("Star", "art/missing.svg"));
    // The watch may catch the file half written first; that shows as a fault of its own until the rest lands.
    ASSERT_TRUE(waitFor([this] { return fault().find("01-try.json: root/Level/Star.sprite") != std::string::npos; }))
        << fault();
    EXPECT_TRUE(game.logContains("level file broken"));
    ASSERT_TRUE(banner());
    EXPECT_TRUE(banner()->activeSelf());
    EXPECT_NE(banner()->getComponentInChildren<engine::ui::Text>()->text.find("missing.svg"), std::string::npos);
    // The last good version is still there to play.
    game.frames(5);
    ASSERT_TRUE(loadedLevel());
    EXPECT_TRUE(loadedLevel()->findInTree("Moon"));

    rewrite("levels/01-try.json", levelWithPicture("Star"));
    ASSERT_TRUE(waitFor([] { return loadedLevel() && loadedLevel()->findInTree("Star"); }));
    EXPECT_EQ(fault(), "");
    EXPECT_FALSE(banner()->activeSelf());
}

TEST_F(WatchedLevel, AChangedPictureReloadsTheLevel) {
    loadedLevel()->setName("Before");
    rewrite("art/spot.svg", std::string(kSpotSvg) + "\n");
    ASSERT_TRUE(waitFor([this] { return game.logContains("level reloaded"); }));
    game.frames(2);
    ASSERT_TRUE(loadedLevel());
    EXPECT_EQ(loadedLevel()->name(), "Level");
}

TEST(WatchedLevelCommand, ABrokenFileKeepsTheGameRunningAndNamesTheFault) {
    TempDir content;
    std::string file = content.write("levels/01-broken.json", R"({"title": "X", "root": )");
    ProcessResult r = runCommand(std::string(RUBOUT_BINARY) + " --headless --offline --run-seconds 3 --data-dir '" +
                                 content.str() + "/player' --level '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("level file broken: 01-broken.json: not well-formed JSON"), std::string::npos) << r.output;
}

}  // namespace
