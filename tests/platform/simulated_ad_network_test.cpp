/*
 * Runs the simulated ad network on a headless game and checks when its events arrive and how the
 * fill rate splits loads into successes and failures. The tests subscribe first, then ask for a
 * load, let game frames pass, and call pump(), which is the point where the listeners hear what
 * happened. The network gets a fixed seed in its options, so its chances do not change from run to
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/simulated_ad_network.h"
#include "support/game_fixture.h"

namespace {

const std::string kUnit = "0123456789abcdef";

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
    EXPECT_EQ(heard, (std::vector<std::string>{"initialised"}));
    game.frames(20);  // a third of a second
    net.pump();
    EXPECT_FALSE(net.IsRewardedAdReady(kUnit)) << "still loading";
    // With the 20 frames before, this makes 35 frames, about 0.58 s, which is past the 0.5 s load.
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
    for (int i = 0; i < 400; ++i) {
        net.LoadRewardedAd(kUnit);
        // The load time is 0 here, so one pump is enough to settle each load before the next
        // begins.
        net.pump();
        // A loaded video is used up, so that the next load is a fresh one.
        if (net.IsRewardedAdReady(kUnit)) {
            net.ShowRewardedAd(kUnit);
            game.frame();
            if (engine::GameObject* v = net.videoScreen()) game.rt->world.destroyImmediate(v);
            net.pump();
        }
    }
    EXPECT_EQ(loaded + failed, 400);
    // At a fill rate of 0.5, 400 loads should give about 200 videos with a standard deviation of
    // 10, so the bounds of 140 and 260 leave a wide margin.
    EXPECT_GT(loaded, 140);
    EXPECT_LT(loaded, 260);
}

}  // namespace
