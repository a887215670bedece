// The game the tests play is the one main ships: one assembly builds both, and a
// test swaps no more than an adapter.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_assembly.h"
#include "engine/adapters/ad_mediation_sdk.h"
#include "engine/adapters/haptics.h"
#include "engine/runtime/static_entry_seam.h"
#include "game/level_components.h"
#include "game/level_manager.h"
#include "net/firebase_analytics.h"
#include "platform/cc_ads.h"
#include "platform/cc_interface.h"
#include "platform/desktop_haptics.h"
#include "platform/simulated_ad_network.h"
#include "platform/simulated_analytics_sdk.h"
#include "platform/simulated_store_review.h"
#include "settings/vibration_manager.h"
#include "support/game_fixture.h"
#include "support/level_json.h"
#include "support/process_run.h"
#include "support/reward_scene.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Frames with a little real time between them: the analytics check answers on its own thread.
bool playUntil(HeadlessGame& game, const std::function<bool()>& condition) {
    // Checks before each round, then gives up to 600 rounds of 2 ms and five frames: at most 3000
    // frames and at least 1.2 s of real time, so a condition that holds already costs nothing.
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(2ms);
        game.frames(5);
    }
    // The last round's frames ran after the last check in the loop, so the condition is asked once
    // more.
    return condition();
}

// A file that cannot be opened gives an empty list, not an error; callers check the size or that
// the list is not empty.
std::vector<std::string> linesOfFile(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the game logs at start before the first message goes out: no clock time or identifier in it.
std::vector<std::string> startUpLines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        // rfind with position 0 matches only at the start of the line. The matching line itself is
        // left out, and a log without one comes back whole.
        if (line.rfind("warning: <color=", 0) == 0) break;
        lines.push_back(line);
    }
    return lines;
}

std::string phase(const std::string& name, const std::string& next) {
    // A phase either ends the level or names the template that follows it, never both: an empty
    // next writes the final-phase flag, "two" writes a nextPhasePrefab of "two".
    const std::string rule = next.empty() ? R"("isThisFinalPhase": true)" : R"("nextPhasePrefab": ")" + next + "\"";
    // The one thing to delete is the phase's only child, named P plus the phase's name: phase
    // "one" holds "Pone", which a test can look for to see that this phase is up.
    return R"({"name": ")" + name + R"(", "components": [{"type": "PrefabLevelControllerType3", "deleteThis": ["P)" +
           name + R"("], )" + rule + R"(}], "children": [{"name": "P)" + name +
           R"(", "sprite": "art/spot.svg", "size": [100, 100]}]})";
}

LoadedLevel phasedLevel(const TempDir& content, const std::string& file, const std::string& lastNext) {
    // The root is phase one, which leads to two, and two to three. lastNext decides the end: empty
    // makes three the final phase, "two" sends it back so that the chain never ends.
    const std::string json = R"({"title": "TITLE_A", "root": )" + phase("one", "two") + R"(, "templates": {"two": )" +
                             phase("two", "three") + R"(, "three": )" + phase("three", lastNext) + "}}";
    ComponentRegistry registry;
    registerGameComponents(registry);
    LevelReadResult read = readLevelText(json, file, content.str(), registry);
    EXPECT_TRUE(read) << read.error();
    // A failed read is reported above and gives an empty level, so the value of a failed result is
    // never taken.
    return read ? std::move(read).value() : LoadedLevel{};
}

}  // namespace

TEST(GameAssembly, TheHeadlessGameRunsTheDesktopAdaptersThatMainInstalls) {
    HeadlessGame game(1.0 / 60, "", RewardScene::adSettings());
    game.startShippedGame();
    const engine::Services& services = game.rt->world.services();

    // The cast gives null for any other kind of haptics, and the comparison below shows that the
    // services and the assembly hold the same object, not two of one kind.
    auto* haptics = dynamic_cast<DesktopHaptics*>(&Haptics::in(services));
    ASSERT_NE(haptics, nullptr);
    EXPECT_EQ(haptics, game.assembly->haptics());
    // The call names no game and no adapter, so the logged pulse shows that it found this game's
    // haptics.
    VibrationManager::DoVibrate();
    EXPECT_TRUE(game.logContains("haptic pulse: " + Haptics::patternName(Haptics::Pattern::Success)));

    auto* analytics = dynamic_cast<SimulatedAnalyticsSdk*>(services.find<AnalyticsSdk>());
    ASSERT_NE(analytics, nullptr);
    // The event is logged only after the analytics report themselves ready, as the answer comes at
    // no fixed frame.
    ASSERT_TRUE(
        playUntil(game, [] { return Firebase_Analytics::current && Firebase_Analytics::current->isInit_firebase(); }));
    ASSERT_NE(CC_Interface::current, nullptr);
    CC_Interface::current->LogEventFirebase("ASSEMBLY_CHECK");
    const std::vector<std::string> events = linesOfFile(analytics->eventFile());
    // Exactly one line: the event below was written once, and nothing else had been written to the
    // file.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"ASSEMBLY_CHECK\""), std::string::npos) << events[0];
    EXPECT_FALSE(game.logContains("no analytics library"));

    auto* network = dynamic_cast<SimulatedAdNetwork*>(services.find<AdMediationSdk>());
    ASSERT_NE(network, nullptr);
    ASSERT_NE(CC_Ads::Current, nullptr);
    EXPECT_TRUE(game.runUntil([] { return CC_Ads::Current->isRewardedAdReady(); }, 60 * 5))
        << "the game's ads ask the simulated network for their video";
    EXPECT_FALSE(network->loadRequestTimes().empty());
}

TEST(GameAssembly, AnAdapterOfTheTestsOwnStandsInForTheDesktopOne) {
    struct CountingHaptics : Haptics {
        void play(Pattern) override { ++pulses; }
        int pulses = 0;
    };
    // The factory sets this when it builds the adapter, but the returned unique_ptr hands the
    // ownership over. It may be followed only while the game lives, so the uses of pulses stay
    // inside the inner block.
    CountingHaptics* made = nullptr;
    GameRun run = HeadlessGame::headlessRun();
    run.adapters.haptics = [&made](engine::Runtime&) {
        auto haptics = std::make_unique<CountingHaptics>();
        made = haptics.get();
        return haptics;
    };
    {
        // The inner block ends the game before the checks after it, which look at what remains
        // once it has closed.
        HeadlessGame game(run);
        game.startShippedGame();
        const engine::Services& services = game.rt->world.services();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(&Haptics::in(services), made);
        VibrationManager::DoVibrate();
        EXPECT_EQ(made->pulses, 1);
        // The desktop pulse line must be missing: the test's adapter takes the place of the
        // desktop's and does not run beside it.
        EXPECT_FALSE(game.logContains("haptic pulse: "));
        EXPECT_NE(dynamic_cast<SimulatedAnalyticsSdk*>(services.find<AnalyticsSdk>()), nullptr)
            << "the others stay the desktop's";
        EXPECT_NE(dynamic_cast<SimulatedStoreReviewService*>(services.find<StoreReviewService>()), nullptr);
        EXPECT_NE(services.find<AdMediationSdk>(), nullptr);
    }
    EXPECT_EQ(engine::StaticEntrySeam::runtime(), nullptr) << "a closed game leaves no way in to its adapters behind";
    // Services with nothing installed still give a haptics object, as in() returns a reference;
    // the casts show that it is neither the closed game's adapter nor the desktop's.
    const engine::Services none;
    EXPECT_EQ(dynamic_cast<CountingHaptics*>(&Haptics::in(none)), nullptr);
    EXPECT_EQ(dynamic_cast<DesktopHaptics*>(&Haptics::in(none)), nullptr) << "without one, only the log-only stand-in";
}

TEST(GameAssembly, AGivenCatalogueKeepsOnlyTheLevelsTheRulesCanPlay) {
    TempDir content;
    // Both levels name this sprite, so it is in the content folder before they are read.
    content.write("art/spot.svg", kSpotSvg);
    std::vector<LoadedLevel> levels;
    // In loop.json three leads back to two, so no final phase is ever reached; chain.json ends at
    // three. Both read without error, so it is the start of the scene that turns the first one
    // away.
    levels.push_back(phasedLevel(content, "loop.json", "two"));
    levels.push_back(phasedLevel(content, "chain.json", ""));
    HeadlessGame game;
    game.startGameScene(std::move(levels));
    ASSERT_EQ(game.catalogue().size(), 1u);
    EXPECT_EQ(game.catalogue()[0].file, "chain.json");
    EXPECT_TRUE(game.logContains("level file skipped: loop.json"));
    EXPECT_TRUE(game.logContains("level catalogue: 1 levels"));
    // The level is not there as soon as the scene starts, so the test plays on until the manager
    // has a child to look into.
    ASSERT_TRUE(
        game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; }));
    EXPECT_TRUE(LevelManager::instance->gameObject()->child(0)->findInTree("Pone")) << "the playable level is up";
}

TEST(GameAssembly, MainAndTheHeadlessGameStartAlike) {
    TempDir dir;
    const std::string settings = std::string(RUBOUT_SOURCE_DIR) + "/config/settings.json";
    const std::string logFile = dir.str() + "/main.log";
    // Runs the built program as a process of its own, with its data folder inside the fresh
    // temporary one so that no earlier run's data changes the start. The quotes keep paths with
    // spaces whole.
    ProcessResult main = runCommand(std::string(RUBOUT_BINARY) + " --headless --offline --run-seconds 1 --settings '" +
                                    settings + "' --data-dir '" + dir.str() + "/main' --log '" + logFile + "'");
    ASSERT_EQ(main.status, 0) << main.output;
    const std::vector<std::string> shipped = startUpLines(linesOfFile(logFile));

    GameRun run = HeadlessGame::headlessRun();
    // The same settings file and offline switch as the command line above; a difference here would
    // show up as a difference between the two logs.
    run.settingsFile = settings;
    run.offline = true;
    HeadlessGame game(run);
    game.startShippedGame();
    game.frames(60);
    const std::vector<std::string> tested = startUpLines(game.logLines());

    // Two empty lists would be equal too, so the comparison below means something only if main
    // logged lines.
    EXPECT_FALSE(shipped.empty());
    EXPECT_EQ(tested, shipped);
}

TEST(GameAssembly, SettingsTextReachesTheLogAndTheErrorLineEscapedOneLineEach) {
    struct Case {
        const char* what;
        std::string settingsJson;
        int status;
        std::string shown;  // the one line that names the fault
    };
    // The JSON escapes become real control characters when the settings are parsed, and the log
    // must show them as visible text again: a line break as \n, the escape character as \x1b. The
    // unknown key is passed over with status 0, the bad value ends the start with status 2.
    const std::vector<Case> cases = {
        {"a key with a line break", R"({"a\nwarning: forged": 1})", 0,
         R"(unknown setting "a\nwarning: forged" ignored)"},
        {"a value with a terminal escape", R"({"environment": "X\u001b[2J\rY"})", 2,
         R"(setting "environment" must be "RELEASED" or "DEV", not "X\x1b[2J\rY")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string settings = dir.str() + "/settings.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the program starts.
        std::ofstream(settings) << c.settingsJson;
        const std::string logFile = dir.str() + "/game.log";
        ProcessResult game =
            runCommand(std::string(RUBOUT_BINARY) + " --headless --offline --run-seconds 0.1 --settings '" + settings +
                       "' --data-dir '" + dir.str() + "/data' --log '" + logFile + "'");
        ASSERT_EQ(game.status, c.status) << game.output;
        // The line may come in the log file or in the program's own output, so the lines of both
        // are gathered and held to the same checks.
        std::vector<std::string> lines = linesOfFile(logFile);
        std::string rest = game.output;
        // Splits at line feeds only, so a raw carriage return stays inside its line, where the
        // check below finds it.
        for (std::size_t end = rest.find('\n'); end != std::string::npos; end = rest.find('\n')) {
            lines.push_back(rest.substr(0, end));
            rest.erase(0, end + 1);
        }
        int naming = 0;
        for (const std::string& line : lines) {
            naming += line.find(c.shown) != std::string::npos;
            EXPECT_EQ(line.find_first_of("\x1b\r"), std::string::npos) << line;
            // A line break written unescaped would put the rest of the key at the start of a line
            // of its own, where it would read as a warning from the game.
            EXPECT_NE(line.rfind("warning: forged", 0), 0u) << line;
        }
        // Once over log and output together: a second copy fails as much as none.
        EXPECT_EQ(naming, 1);
    }
}
