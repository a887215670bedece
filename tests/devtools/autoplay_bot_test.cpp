#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "devtools/autoplay.h"
#include "game/data_manager.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/level_manager.h"
#include "game/loading_scene.h"
#include "game/ui_manager.h"
#include "platform/internet_popup.h"
#include "support/game_fixture.h"
#include "support/level_json.h"
#include "support/temp_dir.h"

namespace {

// A picture with a backdrop and two squares: erase A, keep B.
std::string typeOneLevel(float keepX, float keepY) {
    return std::string(R"({"title": "TITLE_TEST", "root": {"name": "Level", "components": [)") +
           R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": ["B"], "winPrefab": "win"}],)" +
           R"( "children": [{"name": "Backdrop", "sprite": "art/square.svg", "size": [900, 900], "color": [0.9, 0.9, 1]},)" +
           squareNode("A", -200, 100, 160) + "," + squareNode("B", keepX, keepY, 160) +
           R"(]}, "templates": {"win": {"name": "Won"}}})";
}

// The game screen on levels of the test's own, driven by the bot frame by frame.
struct BotRun {
    explicit BotRun(const std::vector<std::string>& levels) {
        content.write("art/square.svg", kSquareSvg);
        ComponentRegistry registry;
        registerGameComponents(registry);
        std::vector<LoadedLevel> catalogue;
        for (size_t i = 0; i < levels.size(); ++i) {
            LevelReadResult r =
                readLevelText(levels[i], "level" + std::to_string(i) + ".json", content.str(), registry);
            EXPECT_TRUE(r) << r.error();
            if (r) catalogue.push_back(std::move(r.value()));
        }
        game.startGameScene(std::move(catalogue));
        if (auto* loading = game.rt->world.findComponent<LoadingScene>()) loading->loadTime = 0.1f;
    }

    // Runs until the bot is done or the frame limit; counts the frames the finger is down.
    void run(Autoplay& bot, int maxFrames = 60 * 400) {
        for (int i = 0; i < maxFrames && !bot.finished(); ++i) {
            bot.beforeFrame();
            game.frame();
            if (game.rt->pointer.held()) ++heldFrames;
        }
    }

    int count(const std::string& text) const {
        int n = 0;
        for (auto& line : game.logLines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    TempDir content;
    HeadlessGame game;
    int heldFrames = 0;
};

TEST(AutoplayBot, PressesTheHintOnceMissesOnceThenSolves) {
    BotRun run({typeOneLevel(200, 100)});
    DataManager::setCurrentLevel(4);  // from level 4 on the hint asks for a video, which the log tells
    Autoplay bot(*run.game.rt, {1, false, 120});
    run.run(bot);
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 0) << bot.failure();
    EXPECT_EQ(bot.levelsSolved(), 1);
    EXPECT_EQ(DataManager::currentLevel(), 5);
    EXPECT_EQ(DataManager::levelPlayed(), 1);
    EXPECT_EQ(run.count("hint on level 4 needs a rewarded video"), 1);
    // The press on the hint button judged nothing; the release on the missed spot failed the
    // level; the pass record names the level that came next.
    EXPECT_EQ(run.count(R"("level":4,"difficulty":"easy")"), 1);
    EXPECT_EQ(run.count(R"("status":"fail")"), 1);
    EXPECT_EQ(run.count(R"("level":5,"difficulty":"easy")"), 1);
    EXPECT_EQ(run.count(R"("status":"pass")"), 1);
}

TEST(AutoplayBot, AGiftThatComesDueAndStaysLockedFailsTheRunNamingTheLevel) {
    // No ad network in this run: the tenth win's gift cannot be collected through its video.
    BotRun run({typeOneLevel(200, 100)});
    DataManager::setDataGiftInfo("2 ");
    DataManager::setLevelPlayed(9);
    DataManager::setCurrentLevel(10);
    Autoplay bot(*run.game.rt, {1, false, 120});
    run.run(bot);
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_NE(bot.failure().find("gift 1 was not unlocked after level 10"), std::string::npos) << bot.failure();
    EXPECT_EQ(run.count("autoplay: gift offer: claim"), 1);
}

TEST(AutoplayBot, StrokesAreSpreadOverFramesOnlyWhenTheyAreToBeWatched) {
    struct Case {
        bool visible;
        int minHeld, maxHeld;
    };
    for (const Case& c : {Case{false, 1, 6}, Case{true, 40, 100000}}) {
        SCOPED_TRACE(c.visible ? "watched" : "headless");
        BotRun run({typeOneLevel(200, 100), typeOneLevel(-200, -250)});
        Autoplay bot(*run.game.rt, {2, c.visible, 120});
        run.run(bot);
        EXPECT_EQ(bot.exitCode(), 0) << bot.failure();
        EXPECT_EQ(bot.levelsSolved(), 2);
        EXPECT_EQ(DataManager::currentLevel(), 3);
        EXPECT_GE(run.heldFrames, c.minHeld * 2);
        EXPECT_LE(run.heldFrames, c.maxHeld * 2);
    }
}

TEST(AutoplayBot, ALevelItCannotSolveEndsTheRunWithStatusOneNamingIt) {
    // The part to keep lies over the part to erase: no stroke can take one without the other.
    BotRun run({typeOneLevel(-200, 100)});
    Autoplay bot(*run.game.rt, {1, false, 120});
    double startedAt = -1;
    for (int i = 0; i < 60 * 200 && !bot.finished(); ++i) {
        bot.beforeFrame();
        run.game.frame();
        if (startedAt < 0 && LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0)
            startedAt = run.game.rt->clock.time();
    }
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_EQ(bot.levelsSolved(), 0);
    EXPECT_NE(bot.failure().find("level 1 (TITLE_TEST) was not solved within 120 seconds"), std::string::npos)
        << bot.failure();
    ASSERT_GE(startedAt, 0);
    const double spent = run.game.rt->clock.time() - startedAt;
    EXPECT_GT(spent, 119);
    EXPECT_LT(spent, 122);
    EXPECT_EQ(DataManager::currentLevel(), 1);
    // Tries are a second apart, so the failures reach the server about once a second.
    EXPECT_LT(run.count(R"("status":"fail")"), 130);
}

TEST(AutoplayBot, ANextLevelButtonThatNeverComesIsNamedAsTheFault) {
    BotRun run({typeOneLevel(200, 100)});
    auto* screen = run.game.rt->world.findComponent<UIManager>();
    ASSERT_NE(screen, nullptr);
    screen->NextLevelButton = nullptr;  // the win shows no button to go on with
    Autoplay bot(*run.game.rt, {1, false, 120});
    run.run(bot);
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_EQ(bot.levelsSolved(), 1);
    EXPECT_NE(bot.failure().find("no next-level button appeared after level 1 (TITLE_TEST)"), std::string::npos)
        << bot.failure();
}

TEST(AutoplayBot, AnswersTheNoConnectionNoticeThroughItsOkAndPlaysOnOnceTheConnectionIsBack) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int lostOnLevel;        // the connection goes when this level comes up
        double offlineSeconds;  // and comes back this much later
        double levelTimeLimit;
        int exitCode;
        int solved;
        int minChecks;  // checks of the notice run by presses of its OK
    };
    const std::vector<Case> cases = {
        {"offline from the start, back after 20 s", 1, 20, 120, 0, 2, 4},
        {"lost at the first win, back after 10 s", 2, 10, 120, 0, 2, 2},
        {"never back", 1, kNever, 15, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool online = true;  // outlives the game that asks it
        BotRun run({typeOneLevel(200, 100), typeOneLevel(-200, -250)});
        run.game.rt->networkReachable = [&online] { return online; };
        Autoplay bot(*run.game.rt, {2, false, c.levelTimeLimit});
        double lostAt = -1;
        int checks = 0;
        bool wasChecking = false;
        for (int i = 0; i < 60 * 400 && !bot.finished(); ++i) {
            const double now = run.game.rt->clock.time();
            if (lostAt < 0 && DataManager::currentLevel() >= c.lostOnLevel) lostAt = now;
            online = lostAt < 0 || now - lostAt >= c.offlineSeconds;
            bot.beforeFrame();
            run.game.frame();
            auto* screen = run.game.rt->world.findComponent<UIManager>();
            auto* popup =
                screen && screen->internetPopUp ? screen->internetPopUp->getComponent<InternetPopup>() : nullptr;
            const bool isChecking = popup && popup->loadNetIcon->activeInHierarchy();
            if (isChecking && !wasChecking) ++checks;
            wasChecking = isChecking;
        }
        ASSERT_TRUE(bot.finished());
        EXPECT_EQ(bot.exitCode(), c.exitCode) << bot.failure();
        EXPECT_EQ(bot.levelsSolved(), c.solved);
        EXPECT_GE(checks, c.minChecks);
        if (c.exitCode == 0) {
            EXPECT_EQ(DataManager::currentLevel(), 3);
            EXPECT_EQ(run.count("autoplay: the connection is back"), 1);
        } else {
            EXPECT_NE(bot.failure().find("the no-connection notice stayed over level 1 (TITLE_TEST) for 15 seconds"),
                      std::string::npos)
                << bot.failure();
            EXPECT_NE(bot.failure().find("(OK pressed " + std::to_string(checks) + " times)"), std::string::npos)
                << bot.failure();
            // Nothing was rubbed under the notice, so nothing was judged.
            EXPECT_EQ(run.count(R"("status":"fail")"), 0);
            EXPECT_EQ(DataManager::currentLevel(), 1);
        }
    }
}

}  // namespace
