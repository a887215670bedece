/*
 * Follows analytics events from their source to the lines of the simulated library's event file.
 * AnalyticsScene puts a rules scene, the library and the game's analytics component together. The
 * library's availability check runs beside the test, so the tests that need its answer wait for it
 * first. Events then come from a judged poll level, from a direct call to CC_Interface or from the
 * library itself, and loggedEvents reads back which of them arrived.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/data_manager.h"
#include "net/firebase_analytics.h"
#include "platform/cc_interface.h"
#include "platform/simulated_analytics_sdk.h"
#include "rules_fixture.h"

namespace {

// One JSON object is read per line. A file that does not exist gives an empty list, because the
// stream fails at the first getline, while a line without "event" throws and fails the test.
std::vector<std::string> loggedEvents(const SimulatedAnalyticsSdk& sdk) {
    std::vector<std::string> names;
    std::ifstream in(sdk.eventFile());
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("event"));
    return names;
}

// The check answers on its own thread, in real time.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked once more, so an answer that arrives during the last sleep still counts.
    return done();
}

// The order of the members matters. The library needs the scene's data folder and the installation
// needs both, and on destruction the installation goes first, while the library and the world
// still exist.
struct AnalyticsScene {
    explicit AnalyticsScene(bool available = true, std::chrono::milliseconds checkTime = std::chrono::milliseconds(5))
        : sdk({scene.game.dataDir, available, checkTime}), installed(scene.game.rt->world.services(), sdk) {
        analytics = scene.game.rt->world.createObject("Firebase")->addComponent<Firebase_Analytics>();
        scene.frames(1);
    }
    RulesScene scene;
    SimulatedAnalyticsSdk sdk;
    AnalyticsInstallation installed;
    Firebase_Analytics* analytics = nullptr;
};

// All three squares are listed in deleteThis, and that list's order is the option order that the
// event names follow.
std::string poll() {
    return levelJson(
        R"({"name": "Level", "components": [{"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B", "C"]}], "children": [)" +
        squareNode("A", -100, 0) + "," + squareNode("B", 0, 0) + "," + squareNode("C", 100, 0) + "]}");
}

}  // namespace

TEST(RulesAnalytics, ThePollLogsItsAnswerInOptionOrder) {
    struct Case {
        std::vector<std::string> erased;
        std::string event;
    };
    // The last case erases C before A and still expects POLL_A_C, so the name does not depend on
    // the order of rubbing.
    const Case cases[] = {{{"A", "B"}, "POLL_A_B"}, {{"B"}, "POLL_B"}, {{"C", "A"}, "POLL_A_C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The file must hold exactly one event, so each case gets a scene of its own.
        AnalyticsScene run;
        ASSERT_TRUE(waitFor([&] { return run.analytics->isInit_firebase(); }));
        run.scene.load(poll());
        // 100 pixels are the whole 10x10 square.
        for (auto& name : c.erased) RulesScene::erasePixels(*run.scene.part(name), 100);
        run.scene.releaseAway();
        EXPECT_EQ(loggedEvents(run.sdk), std::vector<std::string>{c.event});
    }
}

TEST(RulesAnalytics, ThreeOptionsSendNothing) {
    AnalyticsScene run;
    ASSERT_TRUE(waitFor([&] { return run.analytics->isInit_firebase(); }));
    run.scene.load(poll());
    for (const char* name : {"A", "B", "C"}) RulesScene::erasePixels(*run.scene.part(name), 100);
    run.scene.releaseAway();
    // The level number has not moved, so the release was not taken as a win.
    EXPECT_EQ(DataManager::currentLevel(), 1);
    EXPECT_TRUE(loggedEvents(run.sdk).empty());
}

TEST(RulesAnalytics, AnEventDuringTheCheckIsDroppedForGood) {
    // 200 ms keeps the check pending while EARLY is sent; the usual 5 ms could be over too soon.
    AnalyticsScene run(true, std::chrono::milliseconds(200));
    EXPECT_FALSE(run.analytics->isInit_firebase());
    CC_Interface::LogEventFirebase("EARLY");
    ASSERT_TRUE(waitFor([&] { return run.analytics->isInit_firebase(); }));
    // These frames give an event that had been held back the chance to appear, which would put
    // EARLY in the file.
    run.scene.frames(3);
    CC_Interface::LogEventFirebase("LATE");
    EXPECT_EQ(loggedEvents(run.sdk), std::vector<std::string>{"LATE"});
}

TEST(RulesAnalytics, AnUnavailableLibraryLogsOneErrorAndDropsEverything) {
    AnalyticsScene run(false);
    // The answer comes on the library's thread; the error line is its only trace.
    ASSERT_TRUE(waitFor(
        [&] { return run.scene.game.logContains("analytics dependencies are not resolved: UnavailableMissing"); }));
    EXPECT_FALSE(run.analytics->isInit_firebase());
    EXPECT_FALSE(run.sdk.collecting());
    CC_Interface::LogEventFirebase("POLL_A");
    CC_Interface::LogEventFirebase("POLL_B");
    EXPECT_TRUE(loggedEvents(run.sdk).empty());
    // Two events were dropped after the error, and neither of them added another such line.
    EXPECT_EQ(run.scene.count("analytics dependencies are not resolved"), 1);
}

TEST(RulesAnalytics, TheBuildSettingDecidesWhetherTheLibraryIsThere) {
    for (bool available : {true, false}) {
        engine::Runtime::Options o;
        // Declared before the runtime, so the folder outlives it.
        TempDir dir;
        o.dataDir = dir.str();
        o.settings.analyticsAvailable = available;
        engine::Runtime rt(o);
        SimulatedAnalyticsSdk::Options derived = SimulatedAnalyticsSdk::optionsFor(rt);
        EXPECT_EQ(derived.available, available);
        EXPECT_EQ(derived.dataDir, dir.str());
    }
}

TEST(RulesAnalytics, WithoutTheComponentEveryEventIsDropped) {
    RulesScene scene;
    SimulatedAnalyticsSdk sdk({scene.game.dataDir, true, std::chrono::milliseconds(0)});
    AnalyticsInstallation installed(scene.game.rt->world.services(), sdk);
    // Collection is switched on by hand, so an empty file cannot be put down to collection being
    // off.
    sdk.setAnalyticsCollectionEnabled(true);
    CC_Interface::LogEventFirebase("POLL_A");
    EXPECT_TRUE(loggedEvents(sdk).empty());
}

TEST(RulesAnalytics, ASecondComponentRemovesItsOwnObject) {
    AnalyticsScene run;
    engine::GameObject* second = run.scene.game.rt->world.createObject("Firebase again");
    // The returned pointer is not kept, because the object is already out of the world at the
    // checks below, with no frame in between.
    second->addComponent<Firebase_Analytics>();
    EXPECT_EQ(Firebase_Analytics::current, run.analytics);
    EXPECT_EQ(run.scene.game.rt->world.find("Firebase again"), nullptr);
}

TEST(RulesAnalytics, NamesOutsideTheVendorsLimitsAreRefused) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The lengths 40 and 41 sit on either side of the limit. The other refusals cover an empty
    // name, a space, a quote, a leading underscore or digit and the firebase_ prefix.
    const Case cases[] = {{"POLL_A_B", true},
                          {"a", true},
                          {"", false},
                          {"POLL A", false},
                          {"_POLL", false},
                          {"9lives", false},
                          {"firebase_x", false},
                          {std::string(40, 'x'), true},
                          {std::string(41, 'x'), false},
                          {"POLL_\"A\"", false}};
    RulesScene scene;
    SimulatedAnalyticsSdk sdk({scene.game.dataDir, true, std::chrono::milliseconds(0)});
    sdk.setAnalyticsCollectionEnabled(true);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(SimulatedAnalyticsSdk::validEventName(c.name), c.valid) << c.name;
        // Refused names are sent as well, so the file shows that logEvent drops them and keeps the
        // valid ones in order.
        sdk.logEvent(c.name);
        if (c.valid) expected.push_back(c.name);
    }
    EXPECT_EQ(loggedEvents(sdk), expected);
}
