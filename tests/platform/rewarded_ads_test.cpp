/*
 * Follows a rewarded video from the request to what the player gets for it. CC_Ads loads and shows
 * videos from a simulated network and reports the outcome through a callback, while AdsManager
 * decides whether a hint or gift needs a video and hands it out. RewardScene puts these together
 * and moves time on in seconds, so each test lets a video load, makes its request, runs past the
 * end and then reads callbacks, log lines and saved data. Fill and failure rates of 0 or 1 leave
 * nothing to chance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "gallery/gallery_information.h"
#include "game/data_manager.h"
#include "game/help_button.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/screen_note.h"
#include "game/ui_manager.h"
#include "platform/ad_keys.h"
#include "platform/ads_manager.h"
#include "platform/cc_ads.h"
#include "platform/simulated_video_screen.h"
#include "screens/hint_button_look.h"
#include "support/reward_scene.h"
#include "support/temp_dir.h"

namespace {

// Outcomes a request's callback heard.
struct Heard {
    std::vector<bool> calls;
    // The callback keeps a pointer to this object, so it must stay in place until the showing is
    // over. An empty list means the callback was never called, which is different from a call with
    // false.
    std::function<void(bool)> callback() {
        return [this](bool watched) { calls.push_back(watched); };
    }
};

// Starts from the quick timings and replaces only the outcome settings. With watches false, the
// simulated viewer closes the video before its end.
SimulatedAdNetwork::Options withRates(double fill, double loadFailure, double displayFailure, bool watches = true) {
    SimulatedAdNetwork::Options o = RewardScene::quickAds();
    o.fillRate = fill;
    o.loadFailureRate = loadFailure;
    o.displayFailureRate = displayFailure;
    o.headlessWatchesToEnd = watches;
    return o;
}

// A level whose hint makes its part pulse: erase A.
std::vector<LoadedLevel> hintLevel(
    TempDir& content,
    const std::string& rule =
        R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": [], "winPrefab": "win"})") {
    content.write("art/square.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                    R"(<rect width="10" height="10" fill="#3a3"/></svg>)");
    const std::string level =
        R"({"title": "TITLE_TEST", "root": {"name": "Level", "components": [)" + rule +
        R"(], "children": [{"name": "A", "sprite": "art/square.svg", "size": [160, 160], "position": [0, 100]}]},)"
        R"( "templates": {"win": {"name": "Won"}, "tick": {"name": "Tick"}, "next": {"name": "Next"}}})";
    ComponentRegistry registry;
    registerGameComponents(registry);
    LevelReadResult r = readLevelText(level, "hint.json", content.str(), registry);
    EXPECT_TRUE(r) << r.error();
    std::vector<LoadedLevel> out;
    // A level that cannot be read fails the test above and leaves the list empty instead of
    // touching a value that is not there.
    if (r) out.push_back(std::move(r.value()));
    return out;
}

// The callback tells watched from closed early, and is not called at all when nothing could be
// shown. The revenue line is no proof of a reward, since it is also logged for a video closed
// before its end.
TEST(RewardedAds, EachWayAShowingEndsReachesTheCallerAsTheTableSays) {
    struct Case {
        const char* what;
        SimulatedAdNetwork::Options ads;
        std::vector<bool> heard;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"no video ready", withRates(0, 0, 0), {}, "Show Reward Ads : False"},
        {"watched to the end", withRates(1, 0, 0), {true}, "Rewarded ad revenue paid"},
        {"closed before the end", withRates(1, 0, 0, false), {false}, "Rewarded ad revenue paid"},
        {"cannot be displayed", withRates(1, 0, 1), {}, "Rewarded ad failed to display: code -4205"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RewardScene s(c.ads);
        // Time for the first video to load; without it each case would end as "no video ready".
        s.seconds(0.2);
        const size_t loadsBefore = s.network->loadRequestTimes().size();
        Heard heard;
        CC_Ads::Current->ShowRewardedAd(heard.callback());
        s.seconds(2);
        EXPECT_EQ(heard.calls, c.heard);
        EXPECT_EQ(s.count(c.log), 1);
        EXPECT_EQ(s.network->videoScreen(), nullptr);
        // Covers the three cases in which a loaded video was used up. The display failure is
        // picked out by its label, because its empty list looks the same as that of no video;
        // renaming the label would silently drop this check.
        if (!c.heard.empty() || std::string(c.what) == "cannot be displayed") {
            EXPECT_GT(s.network->loadRequestTimes().size(), loadsBefore) << "a fresh video is asked for at once";
        }
    }
}

// With headless off nobody closes the video but the test, so the moment of the tap on the close
// button decides between watched and not.
TEST(RewardedAds, InAWindowTheViewerClosesTheVideoAndOnlyAfterTheCountdownIsItWatched) {
    for (bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "closed after the countdown" : "closed during it");
        SimulatedAdNetwork::Options windowed = RewardScene::quickAds();
        windowed.headless = false;
        windowed.videoSeconds = 3;
        RewardScene s(windowed);
        s.seconds(0.2);
        Heard heard;
        CC_Ads::Current->ShowRewardedAd(heard.callback());
        // Of the 3 seconds 1.8 are left, which the countdown shows as 2.
        s.seconds(1.2);
        engine::GameObject* video = s.network->videoScreen();
        ASSERT_NE(video, nullptr);
        auto* screen = video->getComponent<SimulatedVideoScreen>();
        EXPECT_EQ(screen->countdown->text, "Reward in 2 s");
        if (waits) {
            // 3.5 seconds in all, past the end of the countdown, yet the video has to stay on
            // screen.
            s.seconds(2.3);
            EXPECT_NE(s.network->videoScreen(), nullptr) << "it waits for the viewer";
            EXPECT_EQ(screen->countdown->text, "Reward earned - close the video");
        }
        s.tap(screen->closeButton.get());
        s.seconds(0.2);
        EXPECT_EQ(s.network->videoScreen(), nullptr);
        EXPECT_EQ(heard.calls, (std::vector<bool>{waits}));
    }
}

// Listens to the network directly, beside the handlers of CC_Ads, to fix the order of its two
// events. The request passes no callback, which has to be allowed.
TEST(RewardedAds, TheRewardComesBeforeTheVideoIsHidden) {
    RewardScene s;
    s.seconds(0.2);
    std::vector<std::string> order;
    auto reward = s.network->OnAdReceivedRewardEvent.subscribe(
        [&](const std::string&, const AdReward&, const AdInfo&) { order.push_back("reward"); });
    auto hidden =
        s.network->OnAdHiddenEvent.subscribe([&](const std::string&, const AdInfo&) { order.push_back("hidden"); });
    ASSERT_TRUE(CC_Ads::Current->isRewardedAdReady());
    CC_Ads::Current->ShowRewardedAd(nullptr);
    EXPECT_FALSE(CC_Ads::Current->isRewardedAdReady()) << "a video is shown once";
    s.seconds(2);
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "hidden"}));
    // Both handlers refer to the local list, which is destroyed before the scene, so they are
    // taken off while it still exists.
    s.network->OnAdReceivedRewardEvent.unsubscribe(reward);
    s.network->OnAdHiddenEvent.unsubscribe(hidden);
}

TEST(RewardedAds, OfTwoRequestsInARowOnlyTheShownOnesCallbackIsCalled) {
    SimulatedAdNetwork::Options slow = RewardScene::quickAds();
    // Loading takes a full second, so the first request finds nothing and its callback is dropped,
    // not kept for the next video. By 1.5 seconds a video is ready for the second request.
    slow.loadSeconds = 1;
    RewardScene s(slow);
    Heard first, second;
    CC_Ads::Current->ShowRewardedAd(first.callback());  // nothing loaded yet
    s.seconds(1.5);
    ASSERT_TRUE(CC_Ads::Current->isRewardedAdReady());
    CC_Ads::Current->ShowRewardedAd(second.callback());
    s.seconds(2);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (std::vector<bool>{true}));
}

// The wait is 2 to the power of the attempt: 2 seconds for the first and 64 for the sixth, where
// it stops growing. Attempt 40 shows that the cap also holds where the plain power would be far
// out of range.
TEST(RewardedAds, FailedLoadsAreRetriedAfterDoublingWaitsCappedAtSixtyFourSecondsAndASuccessStartsOver) {
    EXPECT_EQ(CC_Ads::retryDelaySeconds(1), 2.0f);
    EXPECT_EQ(CC_Ads::retryDelaySeconds(6), 64.0f);
    EXPECT_EQ(CC_Ads::retryDelaySeconds(40), 64.0f);

    RewardScene s(withRates(0, 0, 0));  // no load ever fills
    // The eight waits add up to 254 seconds, and one more lets the last retry happen. With the
    // request at the start that makes at least nine.
    s.seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 1);
    // A reference to the network's own list, so it keeps growing as time runs on below.
    const std::vector<double>& at = s.network->loadRequestTimes();
    ASSERT_GE(at.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(at[i + 1] - at[i], expected[i], 0.1) << "wait " << i + 1;
    // Each request so far has failed, so the attempt count equals the number of requests.
    EXPECT_EQ(CC_Ads::Current->retryAttemptReward, static_cast<int>(at.size()));

    // A successful load resets the count: the next failure waits two seconds again.
    CC_Ads::Current->OnRewardedAdLoadedEvent("", {});
    EXPECT_EQ(CC_Ads::Current->retryAttemptReward, 0);
    // Also the index of the next request. The retry still pending from before is about a minute
    // away, so a request within 2.1 seconds can only come from the failure reported here.
    const size_t before = at.size();
    CC_Ads::Current->OnRewardedAdLoadFailedEvent("", {204, "no fill"});
    const double failedAt = s.game.rt->clock.time();
    s.seconds(2.1);
    ASSERT_GT(at.size(), before);
    EXPECT_NEAR(at[before] - failedAt, 2, 0.05);
}

// After a reload there is a new CC_Ads, while the network stays. The old instance has to take its
// handlers off the network, or one showing would be handled twice.
TEST(RewardedAds, AReloadedSceneStartsTheSdkAgainAndItsVideosStillPay) {
    RewardScene s;
    s.seconds(0.2);
    const int loads = s.game.rt->world.sceneLoads();
    s.game.rt->world.requestReload();
    // The reload is only requested above and happens while time runs; the rest of the half second
    // lets the new instance load a video. Current has to be read again afterwards.
    s.seconds(0.5);
    ASSERT_EQ(s.game.rt->world.sceneLoads(), loads + 1);
    ASSERT_NE(CC_Ads::Current, nullptr);
    ASSERT_TRUE(CC_Ads::Current->isRewardedAdReady());
    Heard heard;
    CC_Ads::Current->ShowRewardedAd(heard.callback());
    s.seconds(2);
    EXPECT_EQ(heard.calls, (std::vector<bool>{true})) << "heard once: the old instance's handlers are gone";
    EXPECT_EQ(s.network->OnAdHiddenEvent.size(), 1u);
}

// Levels 3 and 4 are the two sides of the limit. The level content is the same throughout, and
// only the current level number changes.
TEST(RewardedAds, TheHintIsFreeOnLevelsOneToThreeAndPaidByAWatchedVideoFromFour) {
    struct Case {
        int level;
        bool watches;
        bool video, hint, record;
    };
    for (const Case& c :
         {Case{1, true, false, true, false}, Case{3, true, false, true, false}, Case{4, true, true, true, true},
          Case{4, false, true, false, false}, Case{30, true, true, true, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.watches ? ", watched" : ", closed early"));
        TempDir content;
        RewardScene s(withRates(1, 0, 0, c.watches), RewardScene::adSettings(), hintLevel(content));
        DataManager::setCurrentLevel(c.level);
        s.seconds(0.2);
        const size_t loads = s.network->loadRequestTimes().size();
        AdsManager::instance->ShowLongAds();
        // Checked before time moves on, as the video has to open within the call itself.
        EXPECT_EQ(s.network->videoScreen() != nullptr, c.video);
        s.seconds(2);
        EXPECT_EQ(s.count("Rewarded ad revenue paid"), c.video ? 1 : 0);
        EXPECT_EQ(HelpButton::instance->livePulses() > 0, c.hint);
        // The record is sent only when the hint was paid for by a full viewing. Gifts use the same
        // adWhere text, so it does not tell the two apart.
        EXPECT_EQ(s.count("\"adWhere\":\"rewardads_giftbox\""), c.record ? 1 : 0);
        // A video closed early says why no hint came.
        EXPECT_EQ(s.shown(AdsManager::instance->earlyCloseNotice.get()), c.video && !c.watches);
        if (c.video) {
            EXPECT_GT(s.network->loadRequestTimes().size(), loads) << "a new video is asked for";
        }
    }
}

// Where the rule gives no hint, a press on the dimmed hint button asks for no video and
// sends no record; the player reads why. A level with a hint is unchanged.
TEST(RewardedAds, TheHintButtonOfALevelWithoutAHintIsDimmedAndAsksForNoVideo) {
    struct Case {
        const char* name;
        std::string rule;
        int level;
        bool hasHint;
    };
    const Case cases[] = {
        {"tick by tick",
         R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A"], "winPrefab": "win", "tick": "tick"})", 5,
         false},
        {"tick by tick, early",
         R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A"], "winPrefab": "win", "tick": "tick"})", 2,
         false},
        {"phases",
         R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A"], "isThisFinalPhase": true, "winPrefab": "win"})",
         5, false},
        {"general rule", R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "winPrefab": "win"})", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir content;
        RewardScene s(withRates(1, 0, 0, true), RewardScene::adSettings(), hintLevel(content, c.rule));
        DataManager::setCurrentLevel(c.level);
        s.seconds(0.2);
        engine::GameObject* button = s.game.rt->world.find("Help Button");
        ASSERT_NE(button, nullptr);
        auto* look = button->getComponent<HintButtonLook>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->dimmed(), !c.hasHint);
        // Checks the picture as well as the flag, since the alpha is what the player sees.
        EXPECT_EQ(button->getComponent<engine::ui::Image>()->color.a < 0.5f, !c.hasHint);
        s.tap(button);
        EXPECT_EQ(s.network->videoScreen() != nullptr, c.hasHint);
        s.seconds(2);
        EXPECT_EQ(s.count("\"adWhere\":\"rewardads_giftbox\""), c.hasHint ? 1 : 0);
        EXPECT_EQ(s.count("needs a rewarded video"), c.hasHint ? 1 : 0);
        EXPECT_EQ(s.count("\"status\":\"fail\""), 0) << "the press was on a button";
        ASSERT_NE(ScreenNote::instance, nullptr);
        if (!c.hasHint) {
            // Two seconds have passed since the first press, so a second one brings the note up
            // again and it is read while still on screen.
            s.tap(button);
            s.seconds(0.1);
            EXPECT_TRUE(ScreenNote::instance->showing());
            EXPECT_EQ(ScreenNote::instance->term(), "No hint on this level");
            EXPECT_EQ(s.count("\"adWhere\""), 0) << "no record of any kind";
        } else {
            EXPECT_FALSE(ScreenNote::instance->showing());
        }
    }
}

// Gift statuses are saved as numbers with a space after each, counted from 0. In "2 1 " gift 0 is
// unlocked and gift 1 waits, so a full viewing turns the text into "2 2 " and an early close
// leaves it alone.
TEST(RewardedAds, AWaitingGiftIsCollectedByAWatchedVideoOnly) {
    for (bool watches : {true, false}) {
        SCOPED_TRACE(watches ? "watched" : "closed early");
        RewardScene s(withRates(1, 0, 0, watches));
        DataManager::setDataGiftInfo("2 1 ");
        // Reads the saved text into giftList, so it has to come after the line that sets it.
        GalleryInformation::instance->LoadData();
        s.seconds(0.2);
        AdsManager::instance->ShowAdsForGiftGallery(1);
        // The position is kept in AdsManager while the video runs, because the unlocking happens
        // only after it.
        EXPECT_EQ(AdsManager::instance->curentIndexGift, 1);
        s.seconds(2);
        EXPECT_EQ(GalleryInformation::instance->giftList[1].giftStatus,
                  watches ? GiftStatus::unlocked : GiftStatus::waittounlock);
        EXPECT_EQ(s.shown(s.ui->successGiftOfferPopUp.get()), watches);
        // Only the entries of the first two gifts are compared; saving may write more behind them.
        EXPECT_EQ(DataManager::dataGiftInfo().substr(0, 4), watches ? "2 2 " : "2 1 ");
        EXPECT_EQ(s.count("\"adWhere\":\"rewardads_giftbox\""), watches ? 1 : 0);
        EXPECT_EQ(s.shown(AdsManager::instance->earlyCloseNotice.get()), !watches);
        EXPECT_EQ(s.count("rewarded video closed before its end: nothing earned"), watches ? 0 : 1);
    }
}

TEST(RewardedAds, TheNoAdsSwitchGivesRewardsAtOnceWithoutVideoOrRecord) {
    RewardScene s;
    auto* toggle = s.game.rt->world.createObject("NoAds")->addComponent<engine::ui::Toggle>();
    toggle->setIsOn(true);
    AdsManager::instance->noAdsToggle = toggle;
    DataManager::setDataGiftInfo("2 1 ");
    GalleryInformation::instance->LoadData();
    // Past the free levels, so without the switch the hint would ask for a video.
    DataManager::setCurrentLevel(9);
    s.seconds(0.2);
    AdsManager::instance->ShowAdsForGiftGallery(1);
    // No time has passed since the request: with the switch on, the unlocking happens within the
    // call.
    EXPECT_EQ(GalleryInformation::instance->giftList[1].giftStatus, GiftStatus::unlocked);
    EXPECT_TRUE(s.shown(s.ui->successGiftOfferPopUp.get()));
    AdsManager::instance->ShowLongAds();
    AdsManager::instance->ShowShortAds();
    s.seconds(1);
    EXPECT_EQ(s.network->videoScreen(), nullptr);
    EXPECT_EQ(s.count("Rewarded ad revenue paid"), 0);
    EXPECT_EQ(s.count("\"adWhere\""), 0);
}

TEST(RewardedAds, AnUnlockOutsideTheCatalogueChangesSavesAndShowsNothing) {
    RewardScene s;
    DataManager::setDataGiftInfo("2 1 ");
    GalleryInformation::instance->LoadData();
    const int gifts = static_cast<int>(GalleryInformation::instance->giftList.size());
    // The nearest positions outside the list on both sides, and one further out. The index is set
    // by hand to reach UnlockGift without a video. The saved text must stay the same to the last
    // character, so even writing the statuses back in a longer form would fail.
    for (int position : {-1, gifts, gifts + 7}) {
        AdsManager::instance->curentIndexGift = position;
        AdsManager::instance->UnlockGift();
        EXPECT_EQ(DataManager::dataGiftInfo(), "2 1 ") << position;
        EXPECT_FALSE(s.shown(s.ui->successGiftOfferPopUp.get())) << position;
    }
}

// Both values are checked for form before the network is asked for anything. The first three cases
// take one character off the key, add one, and keep the length but use a wrong character. The unit
// id needs 16 lowercase hex digits, so capitals, 15 digits and a final g are each refused. When
// both values are bad there is still only one log line.
TEST(RewardedAds, AMalformedKeyTurnsVideosOffWithOneLogLineThatShowsNoKey) {
    const std::string goodKey = RewardScene::adSettings().ads.sdkKey;
    ASSERT_TRUE(isWellFormedAdSdkKey(goodKey));
    ASSERT_TRUE(isWellFormedAdUnitId("0123456789abcdef"));
    struct Case {
        std::string sdkKey, unit;
    };
    const std::vector<Case> cases = {
        {goodKey.substr(1), "0123456789abcdef"},
        {goodKey + "a", "0123456789abcdef"},
        {goodKey.substr(1) + "+", "0123456789abcdef"},
        {"", "0123456789abcdef"},
        {goodKey, "0123456789ABCDEF"},
        {goodKey, "0123456789abcde"},
        {goodKey, "0123456789abcdeg"},
        {"short", ""},
    };
    for (const Case& c : cases) {
        // Names the key by its length only, so that a failing test does not print it either.
        SCOPED_TRACE("key of " + std::to_string(c.sdkKey.size()) + ", unit \"" + c.unit + "\"");
        engine::BuildSettings settings = RewardScene::adSettings();
        settings.ads.sdkKey = c.sdkKey;
        settings.ads.rewardedAdUnitId = c.unit;
        RewardScene s(RewardScene::quickAds(), settings);
        s.seconds(0.5);
        EXPECT_EQ(s.count("rewarded videos are off"), 1);
        EXPECT_FALSE(CC_Ads::Current->videosAvailable());
        EXPECT_TRUE(s.network->loadRequestTimes().empty()) << "the network is never asked";
        DataManager::setCurrentLevel(5);
        // Level 5 needs a video, so the request reaches CC_Ads and is turned down with the same
        // line as when no video is ready.
        AdsManager::instance->ShowLongAds();
        EXPECT_EQ(s.count("Show Reward Ads : False"), 1);
        for (const std::string& line : s.game.logLines()) {
            // Very short texts are left out, as they could turn up in a line by chance, and an
            // empty one is found in any line.
            if (c.sdkKey.size() > 4) {
                EXPECT_EQ(line.find(c.sdkKey), std::string::npos) << line;
            }
            if (!c.unit.empty()) {
                EXPECT_EQ(line.find(c.unit), std::string::npos) << line;
            }
        }
    }
}

}  // namespace
