/*
 * Checks how gift states travel between the saved string, the catalogue and the badge. The
 * Catalogue fixture stores a string and a solved count, then activates a GalleryInformation
 * object, which loads the string, catches up gifts whose count has been passed and sets the badge.
 * Tests read the states back as numbers and compare them with what the store then holds. The last
 * test puts values straight into the SQLite file to see what the load does with ones it cannot
 * use.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "gallery/gallery_information.h"
#include "gallery/gift_state_string.h"
#include "game/data_manager.h"
#include "support/game_fixture.h"

namespace {

// A catalogue of n gifts with its badge, alone in a headless scene on real storage.
struct Catalogue {
    // The order matters: activating the object starts the first load, so the stored values, the
    // list size and the badge have to be in place before it. The object is made inactive for that
    // reason. save tells an empty stored string from no stored key at all, and a levelPlayed of 0
    // leaves the solved count unset.
    explicit Catalogue(size_t n, const std::string& saved = "", bool save = false, int levelPlayed = 0) {
        if (save) DataManager::setDataGiftInfo(saved);
        if (levelPlayed != 0) DataManager::setLevelPlayed(levelPlayed);
        badge = game.rt->world.createObject("Badge");
        engine::GameObject* o = game.rt->world.createObject("GalleryInformation");
        o->setActive(false);
        gallery = o->addComponent<GalleryInformation>();
        gallery->giftList.resize(n);
        // The scene's authored states; the first load replaces them.
        for (Gift& g : gallery->giftList) g.giftStatus = GiftStatus::unlocked;
        gallery->notifiIcon = badge;
        o->setActive(true);
    }
    // Plain numbers, so that a saved value which names no state, such as 7 or -1, can be compared
    // too.
    std::vector<int> states() const {
        std::vector<int> out;
        for (const Gift& g : gallery->giftList) out.push_back(static_cast<int>(g.giftStatus));
        return out;
    }
    bool badgeShown() const { return badge->activeSelf(); }

    HeadlessGame game;
    engine::GameObject* badge = nullptr;
    GalleryInformation* gallery = nullptr;
};

TEST(GiftStates, TheSavedStringLoadsWhateverItsSpacingAndDropsWhatIsBeyondTheCatalogue) {
    struct Case {
        std::string saved;
        std::vector<int> loaded;
        bool badge;
        std::string savedAgain;  // what the next save writes
    };
    // Each string is loaded into three gifts. A piece counts only if all of it is a whole number
    // that fits: "1a" and 99999999999 give 0, while "+2" and "-0" are accepted. In "2 2 2 1 1 "
    // the two waiting values lie beyond the catalogue, so they do not light the badge and the next
    // save drops them.
    const std::vector<Case> cases = {
        {"2 1 0 ", {2, 1, 0}, true, "2 1 0 "},
        {"   2  1    0   ", {2, 1, 0}, true, "2 1 0 "},
        {"2 1 0", {2, 1, 0}, true, "2 1 0 "},
        {"2 2 2 1 1 ", {2, 2, 2}, false, "2 2 2 "},
        {"", {0, 0, 0}, false, "0 0 0 "},
        {"     ", {0, 0, 0}, false, "0 0 0 "},
        // A catalogue that grew since the last save: the new gifts start locked.
        {"2 1 ", {2, 1, 0}, true, "2 1 0 "},
        // Unreadable pieces: that gift starts locked, every other keeps its state.
        {"2 x 1 ", {2, 0, 1}, true, "2 0 1 "},
        {"2 1a 1 ", {2, 0, 1}, true, "2 0 1 "},
        // Only spaces part pieces: a tab joins two values into one unreadable piece.
        {"1\t2 2 ", {0, 2, 0}, false, "0 2 0 "},
        {"99999999999 1 2 ", {0, 1, 2}, true, "0 1 2 "},
        {"+2 -0 1 ", {2, 0, 1}, true, "2 0 1 "},
        // A whole number that is no state is kept as it is, and is not counted as waiting.
        {"7 -1 2 ", {7, -1, 2}, false, "7 -1 2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved \"" + c.saved + "\"");
        Catalogue cat(3, c.saved, true);
        EXPECT_EQ(cat.states(), c.loaded);
        EXPECT_EQ(cat.badgeShown(), c.badge);
        // The solved count is left unset, so no gift is due and the load has no catch-up to save.
        EXPECT_EQ(DataManager::dataGiftInfo(), c.saved) << "a load writes nothing";
        cat.gallery->SaveData();
        EXPECT_EQ(DataManager::dataGiftInfo(), c.savedAgain);
        cat.gallery->LoadData();
        EXPECT_EQ(cat.states(), c.loaded) << "saving and loading again changes no state";
    }
}

TEST(GiftStates, AnUnusableStringIsNamedInTheLogAndNothingIsReadPastItsEnd) {
    // Two pieces for four gifts: the second is unreadable, and the gifts at index 2 and 3 have no
    // piece at all. The log reports the two faults separately, and all three gifts start locked.
    Catalogue cat(4, "2 zz", true);
    EXPECT_EQ(cat.states(), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_TRUE(cat.game.logContains("\"zz\" is not a whole number"));
    EXPECT_TRUE(cat.game.logContains("gifts 2 to 3 have no saved state"));
}

TEST(GiftStates, SavingWritesEachStateAndASpaceInCatalogueOrder) {
    // The space after the last state is part of the format, so three gifts take 3 * 2 = 6
    // characters.
    EXPECT_EQ(writeGiftStates({GiftStatus::unlocked, GiftStatus::waittounlock, GiftStatus::locked}), "2 1 0 ");
    EXPECT_EQ(writeGiftStates({GiftStatus::unlocked, GiftStatus::waittounlock, GiftStatus::locked}).size(), 6u);
    EXPECT_EQ(writeGiftStates({}), "");
}

TEST(GiftStates, AFreshInstallationKeepsAnEmptyStringUntilTheFirstChange) {
    Catalogue cat(3);
    EXPECT_EQ(cat.states(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(cat.game.rt->prefs().hasKey("dataGiftInfo"));
    // One change writes the whole list, so the untouched gifts are stored as 0 and the key exists
    // from here on.
    ASSERT_TRUE(cat.gallery->setGiftStatus(0, GiftStatus::unlocked));
    EXPECT_EQ(cat.game.rt->prefs().getString("dataGiftInfo", "?"), "2 0 0 ");
}

TEST(GiftStates, TheBadgeShowsWhileAnyGiftWaitsAndGoesWithTheLastOne) {
    Catalogue cat(3, "2 1 1 ", true);
    EXPECT_TRUE(cat.badgeShown());
    // SaveData is not called in this test: setGiftStatus has to store the change and refresh the
    // badge itself.
    ASSERT_TRUE(cat.gallery->setGiftStatus(1, GiftStatus::unlocked));
    EXPECT_TRUE(cat.badgeShown()) << "one gift still waits";
    ASSERT_TRUE(cat.gallery->setGiftStatus(2, GiftStatus::unlocked));
    EXPECT_FALSE(cat.badgeShown());
    EXPECT_EQ(DataManager::dataGiftInfo(), "2 2 2 ");
}

TEST(GiftStates, AWriteOutsideTheCatalogueChangesAndSavesNothing) {
    Catalogue cat(3, "2 1 0 ", true);
    // Below the range, the first index past the end of three gifts, and far beyond it.
    for (int position : {-1, 3, 1000}) {
        EXPECT_FALSE(cat.gallery->setGiftStatus(position, GiftStatus::unlocked)) << position;
        EXPECT_EQ(cat.states(), (std::vector<int>{2, 1, 0}));
        EXPECT_EQ(DataManager::dataGiftInfo(), "2 1 0 ");
    }
}

TEST(GiftStates, AGiftTheSolvedCountHasPassedWhileItStayedLockedIsCaughtUpAtTheLoad) {
    struct Case {
        int played;
        std::string saved;  // "-" for nothing saved
        std::vector<int> loaded;
        std::string stored;  // what the store holds after the load
        bool badge;
    };
    // A gift is due when it is still locked and the solved count has reached 5 * (index + 1). The
    // first is granted (2), later ones are offered (1): 14 solved brings the second, due at 10,
    // but not the third, due at 15. States other than 0 are left alone, so with "7 1 0 " and 10
    // solved nothing changes.
    const std::vector<Case> cases = {
        // Killed in the wait after the fifth win: the first gift is granted.
        {5, "-", {2, 0, 0}, "2 0 0 ", false},
        {9, "", {2, 0, 0}, "2 0 0 ", false},
        // After the tenth: offered, so its tile asks for the video.
        {10, "2 ", {2, 1, 0}, "2 1 0 ", true},
        {10, "-", {2, 1, 0}, "2 1 0 ", true},
        {14, "2 0 0 ", {2, 1, 0}, "2 1 0 ", true},
        {15, "2 2 0 ", {2, 2, 1}, "2 2 1 ", true},
        {1000, "0 0 0 ", {2, 1, 1}, "2 1 1 ", true},
        // Not due yet, or not locked: nothing changes and nothing is written.
        {4, "-", {0, 0, 0}, "-", false},
        {0, "", {0, 0, 0}, "", false},
        {14, "2 2 0 ", {2, 2, 0}, "2 2 0 ", false},
        {10, "7 1 0 ", {7, 1, 0}, "7 1 0 ", true},
        {-5, "0 0 0 ", {0, 0, 0}, "0 0 0 ", false},
        // An unreadable piece leaves its gift locked, and so due again.
        {10, "2 x ", {2, 1, 0}, "2 1 0 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " solved, saved \"" + c.saved + "\"");
        Catalogue cat(3, c.saved, c.saved != "-", c.played);
        EXPECT_EQ(cat.states(), c.loaded);
        EXPECT_EQ(cat.badgeShown(), c.badge);
        engine::PreferenceStore& prefs = cat.game.rt->prefs();
        // A missing key is shown as "-", so that it cannot be mistaken for an empty string that
        // was stored.
        EXPECT_EQ(prefs.hasKey("dataGiftInfo") ? prefs.getString("dataGiftInfo", "?") : "-", c.stored);
        // The catch-up must be logged exactly when the load has changed the store: "2 2 0 " at 14
        // solved stays as it is, so there the log must be silent.
        EXPECT_EQ(cat.game.logContains("gift catch-up"), c.stored != (c.saved == "-" ? "-" : c.saved));
        cat.gallery->LoadData();
        EXPECT_EQ(cat.states(), c.loaded) << "a second load finds nothing more to catch up";
    }
}

TEST(GiftStates, ASavedValueThatIsNoTextIsKeptAsideByteForByteBeforeTheCatchUpSaves) {
    // A blob of three bytes, a floating-point number, and a text of ten million characters: hex
    // turns 2,500,000 zero bytes into 5,000,000 digits, and each digit becomes "2 ". The last one
    // is text, yet it is expected to be set aside like the others.
    for (const std::string& sql :
         {std::string("x'00FF32'"), std::string("2.5"), std::string("replace(hex(zeroblob(2500000)), '0', '2 ')")}) {
        SCOPED_TRACE(sql);
        HeadlessGame game;
        const std::string file = game.rt->prefs().path();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The value goes in as an SQL expression over a second connection, so it keeps its own
        // type, which setDataGiftInfo could not give it. The game has to be running first, as the
        // insert needs the prefs table.
        const std::string insert = "INSERT OR REPLACE INTO prefs VALUES('dataGiftInfo', " + sql + ")";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        DataManager::setLevelPlayed(10);
        engine::GameObject* o = game.rt->world.createObject("GalleryInformation");
        o->setActive(false);
        auto* gallery = o->addComponent<GalleryInformation>();
        gallery->giftList.resize(3);
        o->setActive(true);
        EXPECT_EQ(DataManager::dataGiftInfo(), "2 1 0 ") << "caught up and saved";
        sqlite3_stmt* s = nullptr;
        // IS compares type as well as value, and gives 0 and not NULL when the key is missing, so
        // a lost copy fails the check below.
        const std::string same = "SELECT (SELECT value FROM prefs WHERE key = 'dataGiftInfo.unreadable') IS " + sql;
        sqlite3_prepare_v2(db, same.c_str(), -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(s, 0), 1) << "the old value, as it was";
        sqlite3_finalize(s);
        sqlite3_close_v2(db);
        EXPECT_TRUE(game.logContains("kept under \"dataGiftInfo.unreadable\""));
    }
}

}  // namespace
