/*
 * Checks the ad part of the build settings, first with JSON written in the test and then with the
 * project's own settings file. The second test also follows the values through a headless game
 * into the options of the simulated network.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/build_settings.h"
#include "platform/ad_keys.h"
#include "platform/simulated_ad_network.h"
#include "support/game_fixture.h"

namespace {

TEST(AdSettings, TheSimulatedNetworkIsSetBesideTheKeysAndOutOfRangeValuesAreNamed) {
    // Every value differs from its default, so a key that was not read would show up as a
    // mismatch.
    auto r = engine::parseBuildSettings(R"({"ads": {"sdkKey": "k", "rewardedAdUnitId": "u", "fillRate": 0.25,
        "loadFailureRate": 0.5, "displayFailureRate": 0.1, "loadSeconds": 3, "videoSeconds": 12,
        "headlessWatchesToEnd": false}})");
    ASSERT_TRUE(r) << r.error();
    const auto& ads = r->settings.ads;
    EXPECT_EQ(ads.fillRate, 0.25);
    EXPECT_EQ(ads.loadFailureRate, 0.5);
    EXPECT_EQ(ads.displayFailureRate, 0.1);
    EXPECT_EQ(ads.loadSeconds, 3);
    EXPECT_EQ(ads.videoSeconds, 12);
    EXPECT_FALSE(ads.headlessWatchesToEnd);
    EXPECT_TRUE(r->warnings.empty());

    // Outside its range: named, and the default kept.
    auto out = engine::parseBuildSettings(R"({"ads": {"fillRate": 1.5, "videoSeconds": 0, "loadSeconds": -1}})");
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(out->settings.ads.fillRate, 1);
    EXPECT_EQ(out->settings.ads.videoSeconds, 5);
    EXPECT_EQ(out->settings.ads.loadSeconds, 1);
    // An ASSERT, because the next line reads the first warning and must not run on an empty list.
    ASSERT_EQ(out->warnings.size(), 3u);
    EXPECT_NE(out->warnings[0].find("ads.fillRate"), std::string::npos) << out->warnings[0];

    // The wrong type is an error, as for every setting.
    for (const char* bad : {R"({"ads": {"fillRate": "all"}})", R"({"ads": {"headlessWatchesToEnd": 1}})"}) {
        auto e = engine::parseBuildSettings(bad);
        EXPECT_FALSE(e) << bad;
        EXPECT_NE(e.error().find("ads."), std::string::npos) << e.error();
    }
}

TEST(AdSettings, TheShippedSettingsFillEveryRequestWithAShortVideoAndWellFormedPlaceholderKeys) {
    auto r = engine::loadBuildSettings(std::string(RUBOUT_SOURCE_DIR) + "/config/settings.json");
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->warnings.empty());
    EXPECT_TRUE(isWellFormedAdSdkKey(r->settings.ads.sdkKey));
    EXPECT_TRUE(isWellFormedAdUnitId(r->settings.ads.rewardedAdUnitId));
    // The loaded settings are handed to the game, so optionsFor reads them from the runtime just
    // as it would read any others.
    HeadlessGame game(1.0 / 60, "", r->settings);
    SimulatedAdNetwork::Options o = SimulatedAdNetwork::optionsFor(*game.rt);
    EXPECT_EQ(o.fillRate, 1);
    EXPECT_EQ(o.loadFailureRate, 0);
    // A range rather than an exact length, so the video time can be tuned between 2 and 6 seconds
    // without touching the test.
    EXPECT_GE(o.videoSeconds, 2);
    EXPECT_LE(o.videoSeconds, 6);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.headlessWatchesToEnd);
}

}  // namespace
