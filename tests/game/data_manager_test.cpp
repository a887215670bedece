/*
 * Checks the player values kept behind DataManager's static accessors: their defaults, the keys
 * they are stored under, booleans coded as integers, and the paired step of the two level counters
 * at a win. Each test acts through the accessors and then looks at the same data from the other
 * side, by key in the preference store or through a second SQLite connection. The accessors take
 * no store as an argument, so they work on the game that the fixture keeps alive.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <string>

#include "engine/prefs/preference_store.h"
#include "game/constant.h"
#include "game/data_manager.h"
#include "net/remote_config_data.h"
#include "platform/cc_interface.h"
#include "support/game_fixture.h"

namespace {

struct DataManagerTest : ::testing::Test {
    // gtest constructs a new fixture for each test, so each one gets its own game; the first test
    // relies on finding no key written.
    HeadlessGame game;
    // Gives access beneath the accessors, to seed values the setters cannot write, such as 2 for a
    // boolean, and to see what was stored.
    engine::PreferenceStore& store() { return game.rt->prefs(); }
};

TEST_F(DataManagerTest, FreshInstallationReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(DataManager::currentLevel(), 1);
    EXPECT_EQ(DataManager::levelPlayed(), 0);
    EXPECT_TRUE(DataManager::soundStatus());
    EXPECT_TRUE(DataManager::BackgroundMusicStatus());
    EXPECT_TRUE(DataManager::vibrationStatus());
    EXPECT_FALSE(DataManager::ratedStatus());
    EXPECT_FALSE(DataManager::cheatEnableStatus());
    EXPECT_EQ(DataManager::languageStatus(), game.rt->device().systemLanguage);
    EXPECT_EQ(DataManager::dataGiftInfo(), "");
    EXPECT_EQ(DataManager::CountMatchShowAds(), 0);
    EXPECT_EQ(DataManager::CountMatchShowPush(), 0);
    // A default must not be stored by reading it, or it would be frozen: a later change of system
    // language or configuration would no longer show.
    for (const char* key : {CONSTANT::CURRENT_LEVEL, CONSTANT::CURRENT_LEVEL_PLAYED, CONSTANT::COUNT_MATCH_SHOW_ADS,
                            CONSTANT::COUNT_MATCH_SHOW_PUSH, CONSTANT::SOUND, CONSTANT::LANGUAGE})
        EXPECT_FALSE(store().hasKey(key)) << key;
}

TEST_F(DataManagerTest, BoolsAreTrueOnlyForOneAndAreWrittenAsOneOrZero) {
    struct Case {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Case cases[] = {
        {CONSTANT::SOUND, DataManager::soundStatus, DataManager::setSoundStatus},
        {CONSTANT::BACKGROUND_MUSIC, DataManager::BackgroundMusicStatus, DataManager::setBackgroundMusicStatus},
        {CONSTANT::VIBRATE, DataManager::vibrationStatus, DataManager::setVibrationStatus},
        {CONSTANT::RATING, DataManager::ratedStatus, DataManager::setRatedStatus},
        {CONSTANT::CHEATING, DataManager::cheatEnableStatus, DataManager::setCheatEnableStatus},
    };
    for (const Case& c : cases) {
        // Only exactly 1 counts as true, so 2 and -1 read as false although C++ itself would
        // convert them to true.
        for (int stored : {2, -1, 0}) {
            store().setInt(c.key, stored);
            EXPECT_FALSE(c.get()) << c.key << " holding " << stored;
        }
        store().setInt(c.key, 1);
        EXPECT_TRUE(c.get()) << c.key;
        // The getter reads 2 as false and the setter writes that back as 0. The fallback 99 is
        // neither 0 nor 1, so a missing key would fail here too.
        store().setInt(c.key, 2);
        c.set(c.get());
        EXPECT_EQ(store().getInt(c.key, 99), 0) << c.key;
        c.set(true);
        EXPECT_EQ(store().getInt(c.key, 99), 1) << c.key;
    }
}

TEST_F(DataManagerTest, CountersAndTextsAreStoredUnchanged) {
    DataManager::setCurrentLevel(-3);
    EXPECT_EQ(DataManager::currentLevel(), -3);
    DataManager::setLevelPlayed(41);
    DataManager::setCurrentLevel(7);  // the level jump moves only the level
    EXPECT_EQ(DataManager::levelPlayed(), 41);
    DataManager::setLanguageStatus("Arabic");
    EXPECT_EQ(DataManager::languageStatus(), "Arabic");
    DataManager::setDataGiftInfo("");
    // The getter returns the same empty text for a stored empty value and for none, so only hasKey
    // can tell the two apart.
    EXPECT_TRUE(store().hasKey(CONSTANT::DATA_GIFT_INFO));
    EXPECT_EQ(DataManager::dataGiftInfo(), "");
}

// The keys as they stand in players' stores: a renamed constant would silently
// start every player afresh, so each writer is checked against the literal text.
TEST_F(DataManagerTest, EveryValueIsWrittenUnderItsStoredKeyText) {
    struct Case {
        const char* key;
        void (*write)();
        int stored;
    };
    // The counters get different numbers, so one written under another's key fails. The booleans
    // are set against their defaults, so each check sees a real change.
    const Case ints[] = {
        {"CurrentLevel", [] { DataManager::setCurrentLevel(12); }, 12},
        {"CurrentLevelPlayed", [] { DataManager::setLevelPlayed(13); }, 13},
        {"CountMatchShowAds", [] { DataManager::setCountMatchShowAds(14); }, 14},
        {"CountMatchShowPush", [] { DataManager::setCountMatchShowPush(15); }, 15},
        {"Sound", [] { DataManager::setSoundStatus(false); }, 0},
        {"BackgroundMusic", [] { DataManager::setBackgroundMusicStatus(false); }, 0},
        {"Vibrate", [] { DataManager::setVibrationStatus(false); }, 0},
        {"Rating", [] { DataManager::setRatedStatus(true); }, 1},
        {"Cheating", [] { DataManager::setCheatEnableStatus(true); }, 1},
    };
    for (const Case& c : ints) {
        EXPECT_FALSE(store().hasKey(c.key)) << c.key;
        c.write();
        EXPECT_EQ(store().getInt(c.key, -1), c.stored) << c.key;
    }
    DataManager::setLanguageStatus("French");
    EXPECT_EQ(store().getString("Language", ""), "French");
    DataManager::setDataGiftInfo("2 1 0 ");
    EXPECT_EQ(store().getString("dataGiftInfo", ""), "2 1 0 ");
}

TEST_F(DataManagerTest, CountdownDefaultsFollowTheConfigurationInForceWithoutBeingWritten) {
    auto* facadeObject = game.rt->world.createObject("facade");
    auto* facade = facadeObject->addComponent<CC_Interface>();
    auto first = std::make_shared<DataRemote>();
    first->Rate_indexShow = 5;
    first->Push_indexShow = 6;
    // Only this pointer changes between the two halves of the test, so the counts have to follow
    // whatever configuration it holds when they are read.
    facade->dataRemote = first;
    EXPECT_EQ(DataManager::CountMatchShowAds(), 5);
    EXPECT_EQ(DataManager::CountMatchShowPush(), 6);
    auto second = std::make_shared<DataRemote>();
    second->Rate_indexShow = 3;
    facade->dataRemote = second;
    EXPECT_EQ(DataManager::CountMatchShowAds(), 3);
    // The second configuration leaves Push_indexShow unset, and the count goes from 6 to 0 instead
    // of keeping the earlier value.
    EXPECT_EQ(DataManager::CountMatchShowPush(), 0);
    EXPECT_FALSE(store().hasKey(CONSTANT::COUNT_MATCH_SHOW_ADS));
    // A stored count wins over the configuration's 3, even when it is negative.
    DataManager::setCountMatchShowAds(-1);
    EXPECT_EQ(DataManager::CountMatchShowAds(), -1);
    facade->dataRemote = nullptr;
}

TEST_F(DataManagerTest, ASecondComponentRemovesItsOwnObjectAndTheFirstSurvivesReloads) {
    auto& world = game.rt->world;
    world.setSceneBuilder([](engine::World& w) { w.createObject("DataManager")->addComponent<DataManager>(); });
    world.loadScene();
    DataManager* first = DataManager::instance;
    ASSERT_NE(first, nullptr);
    // The reference turns false when its component is destroyed. Comparing addresses alone could
    // not tell a survivor from a new component at the same address.
    engine::Ref<DataManager> firstRef(first);
    world.requestReload();
    game.frame();
    game.frame();
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(DataManager::instance, first);
    // The instance pointer would look right even with a duplicate left in the world, so the root
    // objects are counted as well.
    int managers = 0;
    for (auto* root : world.rootObjects())
        if (root->getComponent<DataManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST_F(DataManagerTest, AWinAdvancesBothCountersAndStopsAtTheLargestInt) {
    struct Case {
        int level, played, levelAfter, playedAfter;
    };
    // Each counter stops by itself: in the third row the level stays at INT_MAX while the played
    // count still moves up by one. Adding past INT_MAX would be signed overflow, which is
    // undefined in C++.
    const Case cases[] = {
        {1, 0, 2, 1},
        {INT_MAX - 1, INT_MAX - 2, INT_MAX, INT_MAX - 1},
        {INT_MAX, INT_MAX - 1, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN + 1, 0},
    };
    for (const Case& c : cases) {
        DataManager::setCurrentLevel(c.level);
        DataManager::setLevelPlayed(c.played);
        DataManager::advanceLevelCounters();
        EXPECT_EQ(DataManager::currentLevel(), c.levelAfter) << c.level;
        EXPECT_EQ(DataManager::levelPlayed(), c.playedAfter) << c.played;
    }
}

TEST_F(DataManagerTest, AWinsTwoCountersReachTheFileTogether) {
    DataManager::setCurrentLevel(7);
    DataManager::setLevelPlayed(6);
    // A second connection sees only what is committed to the file, while the accessors can already
    // return newer values.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store().path().c_str(), &other), SQLITE_OK);
    auto column = [other] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(other,
                           "SELECT group_concat(value) FROM (SELECT value FROM prefs WHERE key IN "
                           "('CurrentLevel', 'CurrentLevelPlayed') ORDER BY key)",
                           -1, &s, nullptr);
        std::string out = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
        sqlite3_finalize(s);
        return out;
    };
    // While another program holds the write lock, neither half gets written alone.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // BEGIN IMMEDIATE has taken the write lock at once, without waiting for a first write. The
    // file therefore keeps 7,6 while the game already reads 8 and 7.
    DataManager::advanceLevelCounters();
    EXPECT_EQ(column(), "7,6");
    EXPECT_EQ(DataManager::currentLevel(), 8);
    EXPECT_EQ(DataManager::levelPlayed(), 7);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    // With the lock released, the checkpoint brings the waiting pair into the file, which goes
    // from 7,6 to 8,7 with no mixed state such as 8,6.
    store().checkpoint();
    EXPECT_EQ(column(), "8,7");
    sqlite3_close(other);
}

}  // namespace
