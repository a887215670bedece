/*
 * Checks how the autoplay bot answers the rating and promoted-game prompts, and that links opened
 * while a bot exists go to the log alone. PromptsRun installs a remote config, loads three small
 * levels and starts the game scene; its run method then alternates the bot's turn with a frame
 * until the bot is done. Outcomes are read back from the captured log, the preferences and
 * DataManager. The link test needs no scene and builds its own runtime with headless off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/autoplay.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "game/data_manager.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/loading_scene.h"
#include "net/remote_config_manager.h"
#include "platform/cc_interface.h"
#include "platform/cc_push.h"
#include "platform/open_link.h"
#include "support/game_fixture.h"
#include "support/level_json.h"
#include "support/temp_dir.h"

namespace {

// Erase A, keep B.
std::string level(float keepX) {
    // With keepX at 200 the squares span -280 to -120 and 120 to 280, a gap of 240 in which a
    // stroke over A never touches B.
    return std::string(R"({"title": "TITLE_TEST", "root": {"name": "Level", "components": [)") +
           R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": ["B"], "winPrefab": "win"}],)" +
           R"( "children": [{"name": "Backdrop", "sprite": "art/square.svg", "size": [900, 900], "color": [0.9, 0.9, 1]},)" +
           squareNode("A", -200, 100, 160) + "," + squareNode("B", keepX, 100, 160) +
           R"(]}, "templates": {"win": {"name": "Won"}}})";
}

// The game on levels of the test's own, with the rating due after the first
// win and the promoted game after the second.
struct PromptsRun {
    PromptsRun() {
        // The config is static and outlives a single run, so it is cleared here before being set
        // and again in the destructor; otherwise these prompts would carry over into later tests.
        RemoteConfigManager::forgetForNewRun();
        auto config = std::make_shared<RemoteConfigData>();
        config->data.Rate_levelStartShow = 1;
        config->data.Rate_indexShow = 50;
        config->data.Push_levelStartShow = 2;
        config->data.Push_indexShow = 1;
        config->data.Push_Adr_linkGame = "market://details?id=com.example.pond";
        config->data.Push_Adr_nameGame = "Doodle Pond";
        RemoteConfigManager::setConfig(config);

        content.write("art/square.svg", kSquareSvg);
        ComponentRegistry registry;
        registerGameComponents(registry);
        std::vector<LoadedLevel> catalogue;
        for (int i = 0; i < 3; ++i) {
            LevelReadResult r =
                readLevelText(level(200), "level" + std::to_string(i) + ".json", content.str(), registry);
            // A fatal assertion cannot be used in a constructor, so a failed read is recorded here
            // and the check below keeps its missing value from being used.
            EXPECT_TRUE(r) << r.error();
            if (r) catalogue.push_back(std::move(r.value()));
        }
        game.startGameScene(std::move(catalogue));
        if (auto* loading = rt->world.findComponent<LoadingScene>()) loading->loadTime = 0.1f;
    }
    ~PromptsRun() { RemoteConfigManager::forgetForNewRun(); }
    static engine::BuildSettings settings() {
        engine::BuildSettings s;
        // The prefix of the store link: followed by com.rubout.game it gives the page the rating
        // test looks for.
        s.links.storeAppPage = "https://play.google.com/store/apps/details?id=";
        return s;
    }
    void run(Autoplay& bot) {
        // A cap of 36000 frames, 600 seconds of game time, lies above three levels at 120 seconds
        // each, so a stuck bot ends in a failed check instead of a hang.
        for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) {
            bot.beforeFrame();
            rt->frame();
        }
    }
    int count(const std::string& text) const {
        int n = 0;
        // Whole lines must match, so a longer line that merely contains the text is not counted.
        for (auto& line : rt->log.captured()) n += line == text;
        return n;
    }

    TempDir content;
    // Must stay above rt, which is initialised from it; members are built in the order they are
    // declared.
    HeadlessGame game{1.0 / 60.0, "", settings()};
    engine::Runtime* rt = game.rt;
};

}  // namespace

TEST(AutoplayPrompts, RatesWithTheFifthStarAndFollowsThePromotedGameOnce) {
    for (bool reviewInfo : {false, true}) {
        SCOPED_TRACE(reviewInfo ? "with review info" : "without review info");
        PromptsRun run;
        if (reviewInfo) {
            // InitReviewAndroid is called through CC_Interface::current unchecked, so that must be
            // set by now. It also has to come before the bot reaches the rating popup.
            run.rt->frame();
            CC_Interface::current->InitReviewAndroid();
        }
        // Three levels, strokes not spread out for watching, and 120 seconds allowed for each
        // level.
        Autoplay bot(*run.rt, {3, false, 120});
        run.run(bot);
        ASSERT_TRUE(bot.finished());
        ASSERT_EQ(bot.exitCode(), 0) << bot.failure();
        EXPECT_TRUE(DataManager::ratedStatus());
        const std::string storePage = "open-link: https://play.google.com/store/apps/details?id=com.rubout.game";
        if (reviewInfo) {
            EXPECT_EQ(run.count(storePage), 0);
            EXPECT_EQ(run.count("autoplay: review sheet: five stars, then send"), 1);
            EXPECT_EQ(run.count("store review (simulated): 5 stars sent"), 1);
        } else {
            EXPECT_EQ(run.count(storePage), 1);
            EXPECT_EQ(run.count("RATE IN GOOGLE PLAY"), 1);
        }
        EXPECT_EQ(run.count("autoplay: more-games popup: its button, then close"), 1);
        EXPECT_EQ(run.count("open-link: market://details?id=com.example.pond"), 1);
        // The key is the promoted link from its question mark on.
        EXPECT_EQ(run.rt->prefs().getInt("?id=com.example.pond", 0), 1);
    }
}

TEST(AutoplayPrompts, LinksTheBotFollowsOnlyReachTheLogEvenWithAWindow) {
    TempDir dir;
    engine::Runtime::Options o;
    o.dataDir = dir.str();
    o.headless = false;  // as in a window: links would go to the desktop
    o.fixedStep = 1.0 / 60.0;
    // Declared before the runtime but filled after it, so that it is destroyed last and the
    // installation outlasts the runtime.
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;
    engine::Runtime rt(std::move(o));
    staticEntries.emplace(rt);
    rt.log.setEchoToStderr(false);
    rt.log.setCapture(true);
    std::vector<std::string> handedToDesktop;
    rt.openLink = [&handedToDesktop](const std::string& link) { handedToDesktop.push_back(link); };
    {
        // No frame is run: the bot's mere existence diverts the links, and the end of this scope
        // gives them back.
        Autoplay bot(rt, {1, true, 120});
        openLink("https://play.google.com/store/apps/details?id=com.rubout.game");
        openLink("market://details?id=com.example.pond");
    }
    EXPECT_TRUE(handedToDesktop.empty());
    const auto lines = rt.log.captured();
    // Compares the entire captured log, so creating and destroying the bot must add no lines of
    // their own.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"open-link: https://play.google.com/store/apps/details?id=com.rubout.game",
                                        "open-link: market://details?id=com.example.pond"}));
    // Without the bot the desktop gets its links again.
    openLink("https://example.org/");
    // A single entry also shows that the two earlier links were not held back and delivered late.
    EXPECT_EQ(handedToDesktop, std::vector<std::string>{"https://example.org/"});
}
