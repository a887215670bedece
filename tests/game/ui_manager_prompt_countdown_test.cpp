#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"
#include "net/remote_config_data.h"
#include "ui_manager_fixture.h"

namespace {

struct Prompts {
    int rateLevelStartShow, rateIndexShow, pushLevelStartShow, pushIndexShow;
};

struct CountdownCase {
    const char* name;
    Prompts config;
    bool rated;
    int wins;                      // levels 1, 2, ... solved in turn
    std::vector<int> ratingAfter;  // solved levels after which the rating popup comes
    std::vector<int> pushAfter;    // ... and the more-games popup
    std::vector<int> rateCount;    // CountMatchShowAds after each win
    std::vector<int> pushCount;    // CountMatchShowPush after each win
};

std::vector<int> upTo(int from, int wins) {
    std::vector<int> v;
    for (int i = 1; i <= wins; ++i) v.push_back(from - i);
    return v;
}

const std::vector<CountdownCase>& cases() {
    static const std::vector<CountdownCase> table = {
        // All start values 0: the countdowns fall below 0 and never come due.
        {"fresh configuration", {0, 0, 0, 0}, false, 6, {}, {}, upTo(0, 6), upTo(0, 6)},
        // Rating from level 3, then every fifth win.
        {"worked example",
         {3, 5, 100, 50},
         false,
         17,
         {3, 7, 12, 17},
         {},
         {5, 5, 4, 3, 2, 1, 5, 4, 3, 2, 1, 5, 4, 3, 2, 1, 5},
         std::vector<int>(17, 50)},
        // The popup never comes, the countdown runs and restarts all the same.
        {"player who rated",
         {3, 5, 100, 50},
         true,
         12,
         {},
         {},
         {5, 5, 4, 3, 2, 1, 5, 4, 3, 2, 1, 5},
         std::vector<int>(12, 50)},
        // Both at 1 after the third win: the more-games countdown is put to 2, so the
        // rating prompt comes alone and the more-games prompt one win later.
        {"both countdowns at 1", {1, 3, 1, 3}, false, 5, {1, 3}, {1, 4}, {2, 1, 3, 2, 1}, {2, 2, 1, 3, 2}},
    };
    return table;
}

TEST(PromptCountdowns, FollowTheRemoteConfiguration) {
    for (const CountdownCase& c : cases()) {
        SCOPED_TRACE(c.name);
        GameScreen s;
        s.setPrompts(c.config.rateLevelStartShow, c.config.rateIndexShow, c.config.pushLevelStartShow,
                     c.config.pushIndexShow);
        DataManager::setRatedStatus(c.rated);
        std::vector<int> rating, push, rateCount, pushCount;
        for (int level = 1; level <= c.wins; ++level) {
            s.solveLevel();
            rateCount.push_back(DataManager::CountMatchShowAds());
            pushCount.push_back(DataManager::CountMatchShowPush());
            s.seconds(2.6);
            if (s.shown(s.ui->ratingPopUp.get())) rating.push_back(level);
            if (s.shown(s.ui->moregamesPopUp.get())) push.push_back(level);
            s.hidePopups();
        }
        EXPECT_EQ(rating, c.ratingAfter);
        EXPECT_EQ(push, c.pushAfter);
        EXPECT_EQ(rateCount, c.rateCount);
        EXPECT_EQ(pushCount, c.pushCount);
    }
}

TEST(PromptCountdowns, EveryStepGoesToTheStoreAtOnce) {
    GameScreen s;
    s.setPrompts(0, 0, 0, 0);
    s.solveLevel();
    // Fresh configuration: the first win stores -1 in both.
    EXPECT_TRUE(s.game.rt->prefs().hasKey("CountMatchShowAds"));
    EXPECT_EQ(s.game.rt->prefs().getInt("CountMatchShowAds", 99), -1);
    EXPECT_EQ(s.game.rt->prefs().getInt("CountMatchShowPush", 99), -1);
}

TEST(PromptCountdowns, AStoredCountdownAtTheBottomOfTheRangeStaysThere) {
    GameScreen s;
    s.setPrompts(0, 5, 0, 5);
    DataManager::setCountMatchShowAds(INT32_MIN);
    DataManager::setCountMatchShowPush(INT32_MIN);
    s.solveLevel();
    EXPECT_EQ(DataManager::CountMatchShowAds(), INT32_MIN);
    EXPECT_EQ(DataManager::CountMatchShowPush(), INT32_MIN);
    s.seconds(2.6);
    EXPECT_FALSE(s.shown(s.ui->ratingPopUp.get()));
}

// The configuration the local backend answers paces a new player calmly: no rating before
// level 8, no more games before level 12, and never two popups after one win, gifts included.
TEST(PromptCountdowns, TheLocalBackendsSampleNeverStacksTwoPopupsOnOneWin) {
    std::ifstream in(std::string(RUBOUT_SOURCE_DIR) + "/tools/backend/remote_config.json");
    std::stringstream text;
    text << in.rdbuf();
    RemoteConfigReadResult sample = readRemoteConfigData(text.str());
    ASSERT_TRUE(sample) << sample.error();
    const DataRemote& d = sample.value().data;
    GameScreen s;
    s.setPrompts(d.Rate_levelStartShow, d.Rate_indexShow, d.Push_levelStartShow, d.Push_indexShow);
    std::vector<int> rating, push;
    for (int level = 1; level <= 60; ++level) {
        s.solveLevel();
        s.seconds(2.6);
        const bool rate = s.shown(s.ui->ratingPopUp.get()), more = s.shown(s.ui->moregamesPopUp.get());
        const bool gift = s.shown(s.ui->giftOfferPopUp.get()) || s.shown(s.ui->successGiftOfferPopUp.get());
        if (rate) rating.push_back(level);
        if (more) push.push_back(level);
        EXPECT_LE(int(rate) + int(more) + int(gift), 1) << "after level " << level;
        s.hidePopups();
    }
    ASSERT_FALSE(rating.empty());
    ASSERT_FALSE(push.empty());
    EXPECT_EQ(rating.front(), 8);
    EXPECT_EQ(push.front(), 12);
    EXPECT_GE(rating.size(), 3u) << "the prompt keeps coming back for a player who has not rated";
}

}  // namespace
