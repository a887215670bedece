/*
 * Checks the preference store from outside: values go in through one PreferenceStore and are read
 * back through another, through a raw SQLite connection or from the captured log. Each test has a
 * fixture of its own with its own temporary folder, and log capture runs from SetUp to TearDown.
 * The later tests kill a writing process, spoil the file or block the folder, and then expect
 * open() to give a store that still answers.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// Reads the type SQLite itself recorded, past the store's own getters. A key without a row gives
// an empty string, which matches neither expected type name. The text is copied before the
// finalize, because SQLite frees that buffer with the statement.
std::string typeOf(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string type = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return type;
}

struct StoreTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { engine::Log::current().setCapture(true), engine::Log::current().clearCaptured(); }
    void TearDown() override { engine::Log::current().setCapture(false); }
    std::string file() const { return (dir.path() / "prefs.sqlite3").string(); }
    bool logged(const std::string& text) {
        for (auto& l : engine::Log::current().captured())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StoreTest, ValuesRoundTripWithTheirSqliteTypesAndSurviveReopening) {
    {
        auto store = PreferenceStore::open(dir.str());
        EXPECT_EQ(store->getInt("absent", 42), 42);
        EXPECT_EQ(store->getString("absent", "dflt"), "dflt");
        EXPECT_FALSE(store->hasKey("absent"));
        for (int v : {0, -1, INT_MIN, INT_MAX}) {
            store->setInt("n", v);
            EXPECT_EQ(store->getInt("n", 7), v);
        }
        // The empty string has to come back as itself: if it counted as missing, the getter would
        // answer "dflt".
        for (std::string t :
             {std::string(), std::string("Tiếng Việt \"quoted\" 'single' \\"), std::string(100000, 'x')}) {
            store->setString("t", t);
            EXPECT_EQ(store->getString("t", "dflt"), t);
        }
        store->setInt("n", 5);
        store->setString("t", "العربية");
    }
    auto again = PreferenceStore::open(dir.str());
    EXPECT_EQ(again->getInt("n", 0), 5);
    EXPECT_EQ(again->getString("t", ""), "العربية");
    EXPECT_EQ(typeOf(file(), "n"), "integer");
    EXPECT_EQ(typeOf(file(), "t"), "text");
}

TEST_F(StoreTest, AValueOfTheOtherTypeOrBeyondThirtyTwoBitsReadsAsTheDefault) {
    auto store = PreferenceStore::open(dir.str());
    store->setString("Language", "English");
    store->setInt("CurrentLevel", 3);
    EXPECT_EQ(store->getInt("Language", -9), -9);
    EXPECT_EQ(store->getString("CurrentLevel", "none"), "none");
    sqlite3* db = nullptr;
    // setInt takes an int, so the oversized row goes in through a second connection. 8589934592 is
    // 2 to the 33rd and its low 32 bits are zero: a plain cut to int would read 0, not the default
    // 1.
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db, "INSERT INTO prefs VALUES('big', 8589934592)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(store->getInt("big", 1), 1);
    EXPECT_TRUE(logged("\"big\""));
}

TEST_F(StoreTest, EverySetThatReturnedSurvivesAKill) {
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ack[0]);
        // Opened after the fork, because an SQLite connection must not be carried across fork().
        auto store = PreferenceStore::open(dir.str());
        for (int i = 1;; ++i) {
            store->setInt("k" + std::to_string(i % 50), i);
            store->setString("last", std::to_string(i));
            // The number goes out after both sets returned, so what the parent reads is a promise
            // already given. _exit skips the test runner's cleanup in the child, and such a normal
            // exit fails the WIFSIGNALED check.
            if (write(ack[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent's copy of the write end must go, or the draining read after the kill would never
    // see end of file.
    close(ack[1]);
    int acknowledged = 0, got = 0;
    while (acknowledged < 300 && read(ack[0], &got, sizeof got) == sizeof got) acknowledged = got;
    kill(child, SIGKILL);
    while (read(ack[0], &got, sizeof got) == sizeof got) acknowledged = got;  // sets that returned before the kill
    close(ack[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acknowledged, 300);
    auto store = PreferenceStore::open(dir.str());
    // The child may die between a set and its acknowledgement, so the file can be ahead: with 300
    // acknowledged, "last" may already be 301.
    EXPECT_GE(std::stoi(store->getString("last", "0")), acknowledged);
    // Fifty numbers in a row touch each of k0 to k49 once. With 300 acknowledged these are 251 to
    // 300, and k1 may hold 251 or a newer 301, hence "at least" instead of "equal".
    for (int i = acknowledged - 49; i <= acknowledged; ++i)
        EXPECT_GE(store->getInt("k" + std::to_string(i % 50), 0), i) << "key k" << i % 50;
}

TEST_F(StoreTest, AnUnusableFileIsMovedAsideIntactAndAFreshStoreStarts) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes", [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string(5000, '\x5a'); },
         "cannot be used"},
        {"a truncated database",
         [&](const std::string& f) {
             {
                 auto s = PreferenceStore::open(dir.str());
                 for (int i = 0; i < 2000; ++i) s->setString("key" + std::to_string(i), std::string(200, 'v'));
             }
             // A leftover write-ahead log could supply pages again, so it goes before the cut.
             // fs::remove just returns false if there is none.
             fs::remove(f + "-wal");
             fs::resize_file(f, fs::file_size(f) / 3);
         },
         "cannot be used"},
        {"another table layout",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB, extra INT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "another layout"},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so it is emptied to keep the count of moved files at one.
        // The log is cleared too, because two cases expect the same reason.
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        engine::Log::current().clearCaptured();
        c.spoil(file());
        std::string before;
        {
            std::ifstream in(file(), std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        auto store = PreferenceStore::open(dir.str());
        EXPECT_TRUE(logged(c.reason)) << c.label;
        EXPECT_TRUE(logged(file())) << c.label;
        store->setInt("CurrentLevel", 4);
        EXPECT_EQ(store->getInt("CurrentLevel", 0), 4) << c.label;
        EXPECT_FALSE(store->inMemory()) << c.label;
        int asides = 0;
        for (auto& e : fs::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            if (name.find(".corrupt-") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm"))
                continue;
            ++asides;
            std::ifstream in(e.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_TRUE(kept == before) << c.label << ": the moved file must keep its bytes";
        }
        EXPECT_EQ(asides, 1) << c.label;
    }
}

TEST_F(StoreTest, AFolderThatCannotHoldTheStoreFallsBackToMemory) {
    // A path that runs through a regular file cannot become a folder, whatever rights the user
    // running the test has.
    std::string blocked = dir.write("not-a-folder", "a file where the folder should be");
    auto store = PreferenceStore::open(blocked + "/data");
    EXPECT_TRUE(store->inMemory());
    store->setInt("CurrentLevel", 2);
    EXPECT_EQ(store->getInt("CurrentLevel", 0), 2);
    EXPECT_TRUE(logged("in memory only"));
}

}  // namespace
