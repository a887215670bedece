/*
 * Drives a SimulatedAdNetwork inside a headless game and checks which events it raises, in what
 * order and with what codes. Each test subscribes handlers that fill a list or a counter, then
 * asks for loads and showings, lets game frames pass and calls pump, which is where the handlers
 * run. Loading and playing are timed by the game's frames, so frames have to pass before the pump
 * that is expected to deliver a result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "platform/simulated_ad_network.h"
#include "support/game_fixture.h"

namespace {

const std::string kUnit = "0123456789abcdef";

// The fixed seed makes the random draws the same on each run, so a test with a fill rate between 0
// and 1 cannot pass one time and fail the next. A fill of 1 gives each load a video, and
// loadSeconds of 0 lets the next pump answer it.
SimulatedAdNetwork::Options options(double fill, double loadSeconds) {
    SimulatedAdNetwork::Options o;
    o.fillRate = fill;
    o.loadSeconds = loadSeconds;
    o.headless = true;
    o.seed = 11;
    return o;
}

TEST(SimulatedAdNetwork, EventsComeOnlyInsidePumpAndALoadTakesItsTime) {
    HeadlessGame game;
    SimulatedAdNetwork net(*game.rt, options(1, 0.5));
    std::vector<std::string> heard;
    net.OnSdkInitializedEvent.subscribe([&] { heard.push_back("initialised"); });
    net.OnAdLoadedEvent.subscribe([&](const std::string& unit, const AdInfo&) { heard.push_back("loaded " + unit); });
    net.InitializeSdk();
    net.LoadRewardedAd(kUnit);
    EXPECT_TRUE(heard.empty()) << "nothing is delivered inside a call";
    EXPECT_FALSE(net.IsRewardedAdReady(kUnit));
    net.pump();
    // The whole list is compared, so a load announced too early would fail here as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"initialised"}));
    game.frames(20);  // a third of a second
    net.pump();
    EXPECT_FALSE(net.IsRewardedAdReady(kUnit)) << "still loading";
    // 20 and 15 frames make 35, about 0.58 s at sixty frames a second, just past the 0.5 s load.
    game.frames(15);
    net.pump();
    EXPECT_TRUE(net.IsRewardedAdReady(kUnit));
    EXPECT_EQ(heard.back(), "loaded " + kUnit);
    EXPECT_FALSE(net.IsRewardedAdReady("another unit"));
}

TEST(SimulatedAdNetwork, TheFillRateDecidesHowManyLoadsGetAVideo) {
    HeadlessGame game;
    SimulatedAdNetwork net(*game.rt, options(0.5, 0));
    int loaded = 0, failed = 0;
    net.OnAdLoadedEvent.subscribe([&](const std::string&, const AdInfo&) { ++loaded; });
    net.OnAdLoadFailedEvent.subscribe([&](const std::string&, const AdErrorInfo& e) {
        ++failed;
        EXPECT_EQ(e.code, 204);
    });
    // With a fill rate of 0.5 about 200 of the 400 loads should succeed, with a standard deviation
    // of 10. The limits of 140 and 260 lie six deviations away, so they catch a wrong rate and not
    // an unlucky seed.
    for (int i = 0; i < 400; ++i) {
        net.LoadRewardedAd(kUnit);
        net.pump();
        // A loaded video is used up, so that the next load is a fresh one.
        if (net.IsRewardedAdReady(kUnit)) {
            net.ShowRewardedAd(kUnit);
            game.frame();
            // Removing the video's object at once saves playing 400 videos to their end.
            if (engine::GameObject* v = net.videoScreen()) game.rt->world.destroyImmediate(v);
            net.pump();
        }
    }
    // Each load must end in exactly one of the two events. A video left over from an earlier round
    // would not be announced again, and the sum would fall short of 400.
    EXPECT_EQ(loaded + failed, 400);
    EXPECT_GT(loaded, 140);
    EXPECT_LT(loaded, 260);
}

// Hears the app's pause notifications, as the game's components do.
class PauseLog : public engine::ComponentOf<PauseLog> {
public:
    // Not owned. It must be set before the first pause, because the handler uses it without a
    // check.
    std::vector<std::string>* heard = nullptr;
    void onApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
};

// A showing as a device's network plays it: the app pauses under the video, a press on the
// advert is a click, the app resumes before it hears the video closed; a video already
// loaded is not announced again, and every display failure carries the code a network uses.
TEST(SimulatedAdNetwork, AShowingPausesTheAppReportsClicksAndNamesEachDisplayFailureByItsCode) {
    HeadlessGame game;
    SimulatedAdNetwork::Options o = options(1, 0);
    // Half a second is 30 frames, so the first few steps below all fall while the video is still
    // playing.
    o.videoSeconds = 0.5;
    SimulatedAdNetwork net(*game.rt, o);
    std::vector<std::string> heard;
    game.rt->world.createObject("Listener")->addComponent<PauseLog>()->heard = &heard;
    game.rt->world.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
    // Makes a handler that records one word. The trailing parameter pack takes whatever an event
    // passes after the unit, so the same lambda fits events with different arguments, and the word
    // is captured by copy because note has returned by the time the event comes.
    auto note = [&](const std::string& what) {
        return [&heard, what](const std::string&, auto&&...) { heard.push_back(what); };
    };
    net.OnAdLoadedEvent.subscribe(note("loaded"));
    net.OnAdDisplayedEvent.subscribe(note("displayed"));
    net.OnAdClickedEvent.subscribe(note("clicked"));
    net.OnAdRevenuePaidEvent.subscribe(note("revenue"));
    net.OnAdReceivedRewardEvent.subscribe(note("reward"));
    net.OnAdHiddenEvent.subscribe(note("hidden"));
    net.OnAdDisplayFailedEvent.subscribe([&](const std::string&, const AdErrorInfo& e, const AdInfo&) {
        heard.push_back("failed " + std::to_string(e.code));
    });
    // Pumps after each single frame, so network events and pause notifications land in the one
    // list in the order they happen.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.frame();
            net.pump();
        }
    };
    // Hands over what was heard and leaves the list empty, so each expectation covers only the
    // events since the last take.
    auto take = [&] {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    };
    using Heard = std::vector<std::string>;

    net.ShowRewardedAd(kUnit);
    step(1);
    EXPECT_EQ(take(), (Heard{"failed -24"})) << "nothing loaded yet";
    net.LoadRewardedAd(kUnit);
    step(1);
    net.LoadRewardedAd(kUnit);
    step(1);
    EXPECT_EQ(take(), (Heard{"loaded"})) << "a loaded video is announced once";

    net.ShowRewardedAd(kUnit);
    step(1);
    EXPECT_EQ(take(), (Heard{"pause", "displayed", "revenue"}));
    ASSERT_NE(net.videoScreen(), nullptr);
    // The refused request must leave the running video alone: no second pause and no early resume
    // is heard.
    net.ShowRewardedAd(kUnit);
    step(1);
    EXPECT_EQ(take(), (Heard{"failed -23"})) << "another video is on screen";
    game.tap(net.videoScreen()->findChild("LearnMoreButton"));
    net.pump();
    EXPECT_EQ(take(), (Heard{"clicked"}));
    ASSERT_NE(net.videoScreen(), nullptr) << "a click does not end the video";
    // 60 frames are one second, twice the length of the video, so its end is certainly reached.
    step(60);
    EXPECT_EQ(take(), (Heard{"reward", "resume", "hidden"}));
    EXPECT_EQ(net.videoScreen(), nullptr);

    SimulatedAdNetwork::Options broken = o;
    // The fill rate is still 1, so the load succeeds and the failure can only come from the
    // display.
    broken.displayFailureRate = 1;
    SimulatedAdNetwork failing(*game.rt, broken);
    failing.OnAdDisplayFailedEvent.subscribe([&](const std::string&, const AdErrorInfo& e, const AdInfo&) {
        heard.push_back("failed " + std::to_string(e.code));
    });
    failing.LoadRewardedAd(kUnit);
    failing.pump();
    failing.ShowRewardedAd(kUnit);
    game.frame();
    failing.pump();
    EXPECT_EQ(take(), (Heard{"failed -4205"})) << "no pause for a video that never showed";
}

}  // namespace
