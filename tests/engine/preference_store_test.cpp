/*
 * Exercises the preference store against real SQLite files in a temporary folder. A test usually
 * writes through the store, closes it by leaving a block, then looks at the file with a separate
 * plain connection or opens the store again. Files are also damaged, locked, made unwritable or
 * left behind by a killed process, and the tests check which values survive, whether the file is
 * moved aside and what the log says. The fixtures share the folder and the captured log, so cases
 * in a loop must empty both before they start.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "sqlite_syscall_faults.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// A plain connection of our own, to look at and to spoil files behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::string& file) { sqlite3_open(file.c_str(), &db_); }
    // Closing ends a transaction left open by rolling it back. As the last connection to a file in
    // write-ahead mode, it also merges the log into the main file unless keepLogOnClose was
    // called.
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
        // A failing ASSERT leaves this method but not the test that called it, so the statement is
        // put into the message to show where the set-up went wrong.
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << (msg ? msg : "");
        sqlite3_free(msg);
    }
    // The first column of the first row, "" when there is none.
    std::string one(const std::string& sql, const std::string& param = {}) {
        sqlite3_stmt* s = nullptr;
        // The text is returned as if it were a value, so a bad query shows up in the caller's
        // comparison instead of looking like a missing row.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "prepare failed";
        // The statement decides whether to bind, not the parameter: an empty param is a real key
        // in one of the tests and must still be bound.
        if (sqlite3_bind_parameter_count(s) > 0)
            sqlite3_bind_text(s, 1, param.data(), int(param.size()), SQLITE_TRANSIENT);
        std::string out;
        // A NULL column gives "" like a missing row. The length comes from SQLite and not from the
        // first zero byte, so texts with embedded zeros arrive whole.
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
        sqlite3_finalize(s);
        return out;
    }
    // Keeps the write-ahead log as it is when this connection closes.
    void keepLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// A file that does not exist reads as "", the same as an empty one; callers that must tell them
// apart ask fs::exists first.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The unnamed stream is closed at the end of the statement, so all bytes are handed over before
// the next step opens the file.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The seed fixes the bytes, so a failing case can be repeated exactly; different seeds give the
// different contents the tests tell apart.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(gen());
    return out;
}

// Gives each test a folder of its own and a log that is captured from an empty start. The log
// object is reached through Log::current(), so capture is switched off again at the end rather
// than left on for later tests.
struct PreferenceStoreTest : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        engine::Log::current().setCapture(true);
        engine::Log::current().clearCaptured();
    }
    void TearDown() override { engine::Log::current().setCapture(false); }

    std::string file() const { return (dir.path() / PreferenceStore::kFileName).string(); }

    std::vector<std::string> logLinesWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::current().captured())
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }
    // Both texts must stand in the same line. With b left out it is empty, is found in every
    // string, and so the first text alone decides.
    bool logged(const std::string& a, const std::string& b = {}) const {
        for (const auto& line : logLinesWith(a))
            if (line.find(b) != std::string::npos) return true;
        return false;
    }

    // The main files that were moved aside (not their -wal/-shm companions).
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            // A moved database may bring its companion files along under the same prefix; counting
            // them would make one move look like several.
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
                !name.ends_with("-journal"))
                out.push_back(e.path());
        }
        return out;
    }

    // The folder lasts for the whole test, so loops call this between cases. No store or raw
    // connection may still be open on the files.
    void emptyDir() const {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    }

    // A child process runs write(store, i) for i = first, first + 1, ... and acknowledges each
    // on a pipe once it has returned; it is killed with SIGKILL after at least atLeast more
    // acknowledgements. The last i acknowledged, counting those that landed before the kill.
    int lastAcknowledgedBeforeAKill(int first, int atLeast,
                                    const std::function<void(PreferenceStore&, int)>& write) const {
        int ack[2];
        if (pipe(ack) != 0) {
            ADD_FAILURE() << "no pipe";
            // One below first stands for nothing acknowledged, here and on the other early return.
            return first - 1;
        }
        const pid_t child = fork();
        if (child == 0) {
            // The child keeps just the writing end. It leaves by SIGKILL or _exit and never
            // returns from this block, so it cannot run the rest of the test or the fixture's
            // clean-up on the shared folder.
            close(ack[0]);
            auto store = PreferenceStore::open(dir.str());
            for (int i = first;; ++i) {
                // The number goes into the pipe after the write has returned, never before. That
                // order is what makes an acknowledgement proof that the store had finished with i.
                write(*store, i);
                if (::write(ack[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent must drop its copy of the writing end; otherwise the last read loop would
        // never see the end of the pipe after the child has died.
        close(ack[1]);
        int acknowledged = first - 1, got = 0;
        // This must come before the kill below, because a pid of -1 there would signal every
        // process the test is allowed to reach.
        if (child < 0) {
            ADD_FAILURE() << "no child process";
            close(ack[0]);
            return acknowledged;
        }
        while (acknowledged < first - 1 + atLeast && read(ack[0], &got, sizeof got) == sizeof got) acknowledged = got;
        kill(child, SIGKILL);
        while (read(ack[0], &got, sizeof got) == sizeof got) acknowledged = got;  // sets that returned before the kill
        close(ack[0]);
        // Waiting makes sure the child and its hold on the database are gone before the caller
        // opens the store. The signal check tells a real kill from a child that ended early by
        // itself.
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return acknowledged;
    }
};

TEST_F(PreferenceStoreTest, ReadsOfAbsentKeysGiveTheDefaultAndWriteNothing) {
    {
        auto store = PreferenceStore::open(dir.str());
        EXPECT_EQ(store->path(), file());
        EXPECT_FALSE(store->inMemory());
        // One real set makes sure the file and table hold something, so the query below can show
        // that the reads added no rows.
        store->setInt("CurrentLevel", 3);
        EXPECT_FALSE(store->hasKey("CountMatchShowAds"));
        EXPECT_EQ(store->getInt("CountMatchShowAds", 5), 5);
        EXPECT_EQ(store->getInt("CountMatchShowAds", -2), -2);
        EXPECT_EQ(store->getString("Language", "English"), "English");
        EXPECT_FALSE(store->hasKey("Language"));
    }
    RawDb raw(file());
    // All keys joined into one text: a single name proves that asking for absent keys, with
    // whatever default, left nothing behind.
    EXPECT_EQ(raw.one("SELECT group_concat(key) FROM prefs"), "CurrentLevel");
}

TEST_F(PreferenceStoreTest, ValuesRoundTripWithTheirSqliteTypesAndSurviveReopening) {
    // Covers both ends of the int range, an empty key and a key with both kinds of quotes, which
    // would break a statement built by pasting the key in.
    const std::pair<std::string, int> ints[] = {
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 12}, {"O'Brien \"q\"", 4},
    };
    // The lengths matter: "before", a zero byte and "after" make 12 bytes, and the long text is 1
    // MiB plus 3, with an ending that shows whether it was cut.
    const std::pair<std::string, std::string> texts[] = {
        {"empty", ""},
        {"Language", "Tiếng Việt"},
        {"utf8", "日本語 — العربية — emoji 🎨 — ß"},
        {"quotes", "it's \"quoted\" \\ back\\slash"},
        {"sql", "'); DROP TABLE prefs; --"},
        {"nul", std::string("before\0after", 12)},
        {"long", std::string(1 << 20, 'g') + "end"},
    };
    {
        auto store = PreferenceStore::open(dir.str());
        for (const auto& [key, value] : ints) {
            // Flipping the lowest bit always gives a different number, so the second set truly
            // changes the row: 12 is first stored as 13.
            store->setInt(key, value ^ 1);  // then overwritten: the update path, not just the insert
            store->setInt(key, value);
            EXPECT_EQ(store->getInt(key, 77), value) << key;
            EXPECT_TRUE(store->hasKey(key)) << key;
        }
        for (const auto& [key, value] : texts) {
            store->setString(key, "first");
            store->setString(key, value);
            EXPECT_EQ(store->getString(key, "default"), value) << key;
        }
        // A key may change kind; the newest value wins, with its own type.
        store->setInt("switch", 9);
        store->setString("switch", "nine");
    }
    {
        RawDb raw(file());
        // The table's text is pinned word for word, since existing files carry it and the store
        // checks the layout when it opens them.
        EXPECT_EQ(raw.one("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        EXPECT_EQ(raw.one("PRAGMA journal_mode"), "wal");
        for (const auto& [key, value] : ints)
            EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = ?1", key), "integer") << key;
        for (const auto& [key, value] : texts)
            EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = ?1", key), "text") << key;
        EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = 'switch'"), "text");
        // Seven numbers, seven texts and "switch" make 15 rows; setting each key twice must not
        // have added more.
        EXPECT_EQ(raw.one("SELECT count(*) FROM prefs"), std::to_string(std::size(ints) + std::size(texts) + 1));
    }
    auto again = PreferenceStore::open(dir.str());
    for (const auto& [key, value] : ints) EXPECT_EQ(again->getInt(key, 77), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(again->getString(key, "default"), value) << key;
    EXPECT_EQ(again->getString("switch", ""), "nine");
    // The key now holds a text, so reading it as a number gives the default rather than a
    // converted value.
    EXPECT_EQ(again->getInt("switch", -1), -1);
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PreferenceStoreTest, ValuesOfAnotherKindReadAsTheDefaultAndAreReportedOncePerKey) {
    // The returned store is dropped at once; the call serves to create the file and table that the
    // raw connection then fills.
    PreferenceStore::open(dir.str());
    {
        RawDb raw(file());
        // The two numbers 2147483648 and -2147483649 lie one step outside the 32-bit range, while
        // "edge" is the smallest that still fits.
        raw.exec(
            "INSERT INTO prefs VALUES ('text', 'hello'), ('real', 2.5), ('blob', x'00ff'), ('int', 42), "
            "('big', 2147483648), ('small', -2147483649), ('edge', -2147483648)");
    }
    auto store = PreferenceStore::open(dir.str());
    struct Case {
        const char* key;
        int asInt;
        std::string asText;
    };
    // Neither getter converts: 42 asked for as text gives "d", and a number too big for an int
    // gives the default instead of being cut down.
    const Case cases[] = {
        {"text", -7, "hello"}, {"real", -7, "d"},  {"blob", -7, "d"},      {"int", 42, "d"},
        {"big", -7, "d"},      {"small", -7, "d"}, {"edge", INT_MIN, "d"},
    };
    // Three rounds of two reads each give six chances to complain about a key, and the counts
    // below still allow one line.
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            EXPECT_TRUE(store->hasKey(c.key)) << c.key;
            EXPECT_EQ(store->getInt(c.key, -7), c.asInt) << c.key;
            EXPECT_EQ(store->getString(c.key, "d"), c.asText) << c.key;
        }
    }
    EXPECT_EQ(logLinesWith("\"big\"").size(), 1u);
    EXPECT_EQ(logLinesWith("\"small\"").size(), 1u);
    EXPECT_EQ(logLinesWith("\"text\"").size(), 1u);
    // "edge" may be reported for being read as text, so the second text narrows the check to a
    // complaint about its range.
    EXPECT_FALSE(logged("\"edge\"", "32 bits"));
    // Odd values are bad input, not damage: the file stays where it is.
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(store->path(), file());
}

TEST_F(PreferenceStoreTest, EverySetThatReturnedSurvivesAKill) {
    int next = 1;
    // Several kills, each at whatever point the child has reached.
    for (int stopAfter : {40, 157, 311}) {
        // Each round goes on from the number after the last acknowledged one. If the first round
        // ends at 45, the next starts at 46 and must reach at least 45 + 157 = 202.
        const int acknowledged = lastAcknowledgedBeforeAKill(next, stopAfter, [](PreferenceStore& store, int i) {
            store.setInt("level" + std::to_string(i), i);
            store.setString("name" + std::to_string(i), "n" + std::to_string(i));
        });
        ASSERT_GE(acknowledged, next - 1 + stopAfter);

        auto store = PreferenceStore::open(dir.str());
        int missing = 0;
        // Starts from 1 again, so values from earlier rounds have to outlive the later kills as
        // well.
        for (int i = 1; i <= acknowledged; ++i) {
            if (store->getInt("level" + std::to_string(i), 0) != i) ++missing;
            if (store->getString("name" + std::to_string(i), "") != "n" + std::to_string(i)) ++missing;
        }
        EXPECT_EQ(missing, 0) << "after a kill at " << acknowledged;
        // The child may have written this number without getting to acknowledge it; writing it
        // again stores the same values, so that does no harm.
        next = acknowledged + 1;
    }
    EXPECT_TRUE(movedAside().empty());
}

// The same keys written over and over (the update path, as the game's
// counters are): every overwrite that returned survives the kill.
TEST_F(PreferenceStoreTest, EveryOverwriteOfTheSameKeysThatReturnedSurvivesAKill) {
    // Fifty keys take turns, so 300 acknowledged steps overwrite each of them several times.
    const int acknowledged = lastAcknowledgedBeforeAKill(1, 300, [](PreferenceStore& store, int i) {
        store.setInt("k" + std::to_string(i % 50), i);
        store.setString("last", std::to_string(i));
    });
    ASSERT_GE(acknowledged, 300);
    auto store = PreferenceStore::open(dir.str());
    // At least, not exactly: a set may have reached the file just before the kill without its
    // acknowledgement.
    EXPECT_GE(std::stoi(store->getString("last", "0")), acknowledged);
    // The last fifty numbers touch each key once. With 300 acknowledged they run from 251 (k1) to
    // 300 (k0), and a key may already hold a later number.
    for (int i = acknowledged - 49; i <= acknowledged; ++i)
        EXPECT_GE(store->getInt("k" + std::to_string(i % 50), 0), i) << "key k" << i % 50;
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PreferenceStoreTest, AnUnusableFileIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    // 2000 rows of 200 bytes spread the data over many pages, so cutting or scrambling a part hits
    // stored content. The store closes when the lambda ends, before the file is spoilt.
    auto filledStore = [&] {
        auto s = PreferenceStore::open(dir.str());
        for (int i = 0; i < 2000; ++i) s->setString("key" + std::to_string(i), std::string(200, 'v'));
    };
    auto rawFile = [&](const std::string& sql) {
        RawDb raw(file());
        raw.exec(sql);
    };
    struct Case {
        const char* label;
        std::function<void()> spoil;
    };
    // The list goes from files that are no database at all to sound databases whose prefs object
    // differs in columns, constraints, kind or triggers. The near misses matter most: a missing
    // NOT NULL or an extra column is enough to refuse the file.
    const Case cases[] = {
        {"random bytes", [&] { writeBytes(file(), randomBytes(8192, 1)); }},
        {"a truncated database",
         [&] {
             filledStore();
             fs::resize_file(file(), fs::file_size(file()) / 3);
         }},
        {"a database with a scrambled page",
         [&] {
             filledStore();
             std::string bytes = bytesOf(file());
             // Overwrites bytes 8192 to 12287, the third page at a page size of 4096. The first
             // page with the database header stays as it was, so the damage lies deeper than the
             // file's opening bytes.
             bytes.replace(8192, 4096, randomBytes(4096, 2));
             writeBytes(file(), bytes);
         }},
        {"other columns", [&] { rawFile("CREATE TABLE prefs(name TEXT, data BLOB, extra INT)"); }},
        {"no primary key", [&] { rawFile("CREATE TABLE prefs(key, value)"); }},
        {"a value that may be null", [&] { rawFile("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)"); }},
        {"a third column",
         [&] { rawFile("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, stamp INT)"); }},
        {"a view", [&] { rawFile("CREATE TABLE t(key, value); CREATE VIEW prefs AS SELECT * FROM t"); }},
        {"a table without row ids",
         [&] { rawFile("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"); }},
        {"a trigger that eats writes",
         [&] {
             // The columns are right here; the trigger alone is the reason to refuse, because each
             // inserted row would vanish at once.
             rawFile(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                 "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
         }},
        {"another layout with its log not yet merged",
         [&] {
             RawDb raw(file());
             raw.exec("PRAGMA journal_mode=WAL");
             raw.exec("CREATE TABLE prefs(name TEXT, data BLOB)");
             raw.exec("INSERT INTO prefs VALUES('only-in-the-log', 'x')");
             // Without this, closing would merge the log into the main file and there would be no
             // -wal file left to test.
             raw.keepLogOnClose();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        emptyDir();
        c.spoil();
        // Cleared after spoiling, since some cases open a store of their own to fill the file and
        // its lines must not count.
        engine::Log::current().clearCaptured();
        // Both files are read before the store opens them, because opening is what moves them;
        // afterwards there would be nothing left to compare with.
        const std::string mainBefore = bytesOf(file());
        const bool hadLog = fs::exists(file() + "-wal");
        const std::string logBefore = hadLog ? bytesOf(file() + "-wal") : "";
        {
            auto store = PreferenceStore::open(dir.str());
            EXPECT_FALSE(store->inMemory());
            EXPECT_TRUE(logged(file(), "cannot be used"));
            store->setInt("CurrentLevel", 4);
            EXPECT_EQ(store->getInt("CurrentLevel", 0), 4);
            // The second write goes to the fresh file too, not only to memory.
            store->setString("Language", "English");
        }
        auto moved = movedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(logged(moved[0].string()));
        EXPECT_TRUE(bytesOf(moved[0]) == mainBefore) << "the moved file keeps its bytes";
        if (hadLog) {
            // Rows not yet merged exist in the log alone, so a main file kept without it would
            // have lost them.
            EXPECT_TRUE(bytesOf(moved[0].string() + "-wal") == logBefore) << "its log goes with it";
        }

        // The fresh store holds only what was written to it and is accepted on the next start.
        engine::Log::current().clearCaptured();
        auto again = PreferenceStore::open(dir.str());
        EXPECT_EQ(again->getInt("CurrentLevel", 0), 4);
        EXPECT_EQ(again->getString("Language", ""), "English");
        EXPECT_FALSE(again->hasKey("only-in-the-log"));
        EXPECT_FALSE(logged("cannot be used"));
        // Still the one from the first start: the second open accepted the fresh file and moved
        // nothing.
        EXPECT_EQ(movedAside().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, SoundFilesStayInPlace) {
    struct Case {
        const char* label;
        const char* sql;  // run on the file before the store opens it; null: leave an empty file
        int level;        // what "CurrentLevel" then reads
    };
    // A file of zero bytes is a valid empty database to SQLite, names compare without regard to
    // case, and neither foreign tables nor another journal mode make the layout wrong. For the
    // empty file the expected level 1 is simply the default passed to the read.
    const Case cases[] = {
        {"an empty file", nullptr, 1},
        {"a store with a table of someone else's",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
         "CREATE TABLE terms(term TEXT, text TEXT); INSERT INTO terms VALUES('Play', 'Jouer');"
         "INSERT INTO prefs VALUES('CurrentLevel', 6)",
         6},
        {"the layout spelt in capitals",
         "CREATE TABLE PREFS(KEY text PRIMARY KEY NOT NULL, VALUE NOT NULL); INSERT INTO prefs VALUES('CurrentLevel', "
         "8)",
         8},
        {"a store with a rollback journal",
         "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
         "INSERT INTO prefs VALUES('CurrentLevel', 9)",
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        emptyDir();
        if (c.sql) {
            RawDb raw(file());
            raw.exec(c.sql);
        } else {
            writeBytes(file(), "");
        }
        engine::Log::current().clearCaptured();
        {
            auto store = PreferenceStore::open(dir.str());
            EXPECT_EQ(store->getInt("CurrentLevel", 1), c.level);
            store->setInt("Sound", 0);
        }
        EXPECT_TRUE(movedAside().empty());
        EXPECT_FALSE(logged("cannot be used"));
        auto again = PreferenceStore::open(dir.str());
        // The default is 1 and the stored value 0, so a 0 can come from nowhere but the file.
        EXPECT_EQ(again->getInt("Sound", 1), 0);
    }
}

TEST_F(PreferenceStoreTest, EveryMoveAsideKeepsItsOwnName) {
    // Within one second, too: a second rename to the same name would overwrite the first.
    const std::string first = randomBytes(4096, 11), second = randomBytes(4096, 12);
    writeBytes(file(), first);
    // The store is closed again at the end of the statement, so the next write replaces the fresh
    // file while nobody has it open.
    PreferenceStore::open(dir.str());
    writeBytes(file(), second);
    PreferenceStore::open(dir.str());
    writeBytes(file(), first + second);
    PreferenceStore::open(dir.str());
    std::vector<std::string> kept;
    for (const auto& p : movedAside()) kept.push_back(bytesOf(p));
    // Folder entries come in no fixed order, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected{first, second, first + second};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(kept == expected) << kept.size() << " files kept";
}

// A file that passes the check at open but whose index of keys points at rows
// that are not there, as damage found later in a run looks; prefs holds the given rows.
void makeDamagedIndex(const std::string& file, const std::string& rows = "('CurrentLevel', 7)") {
    // Swaps the key indexes of two tables of the same shape. The index of other has one entry,
    // 'Sound' at row 99; once prefs uses it, looking up 'Sound' leads to a row prefs does not
    // have, and its real keys are not found through the index.
    RawDb raw(file);
    raw.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "CREATE TABLE other(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES" +
        rows +
        ";"
        "INSERT INTO other(rowid, key, value) VALUES(99, 'Sound', 1)");
    // SQLite creates these indexes itself for a text primary key; the root page is where each one
    // starts in the file.
    std::string mine = raw.one("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'");
    std::string theirs = raw.one("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_other_1'");
    raw.exec("PRAGMA writable_schema=ON");
    // Both entries are changed, not one, so each index page still belongs to exactly one index.
    // The new pages count for connections that read the schema afresh, as the store does when it
    // opens.
    raw.exec("UPDATE sqlite_schema SET rootpage = " + theirs + " WHERE name = 'sqlite_autoindex_prefs_1'");
    raw.exec("UPDATE sqlite_schema SET rootpage = " + mine + " WHERE name = 'sqlite_autoindex_other_1'");
}

TEST_F(PreferenceStoreTest, DamageFoundDuringARunMovesTheFileAsideAndTheGameGoesOn) {
    struct Case {
        const char* label;
        std::function<void(PreferenceStore&)> meetDamage;
        int soundAfter;  // "Sound" as the fresh store then reads it
    };
    // "Sound" is the key whose index entry is broken, so touching it meets the damage. The read
    // gives its default and leaves the fresh store without the key; the write is carried out again
    // there.
    const Case cases[] = {
        {"a read", [](PreferenceStore& s) { EXPECT_EQ(s.getInt("Sound", -1), -1); }, -1},
        {"a write, which then lands in the fresh store", [](PreferenceStore& s) { s.setInt("Sound", 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        emptyDir();
        makeDamagedIndex(file());
        engine::Log::current().clearCaptured();
        {
            auto store = PreferenceStore::open(dir.str());
            // If the damage were already found at open, the step below would run on a fresh file
            // and test nothing.
            ASSERT_TRUE(movedAside().empty()) << "the fixture should pass the check at open";
            c.meetDamage(*store);
            auto moved = movedAside();
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_TRUE(logged(file(), "\"Sound\""));
            EXPECT_TRUE(logged(moved[0].string()));
            EXPECT_FALSE(store->inMemory());
            // Asked on the same store object: it has changed over to the fresh file without being
            // reopened.
            EXPECT_EQ(store->getInt("Sound", -1), c.soundAfter);
            store->setString("Language", "English");
            // Nothing is lost for good: the old rows are still in the kept file.
            RawDb kept(moved[0].string());
            // NOT INDEXED makes SQLite scan the table itself, since the swapped index would not
            // find this key.
            EXPECT_EQ(kept.one("SELECT value FROM prefs NOT INDEXED WHERE key = 'CurrentLevel'"), "7");
        }
        auto again = PreferenceStore::open(dir.str());
        EXPECT_EQ(again->getString("Language", ""), "English");
        EXPECT_EQ(again->getInt("Sound", -1), c.soundAfter);
        EXPECT_EQ(movedAside().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheStoreFallsBackToMemory) {
    // A plain file stands where a parent folder is needed, so the data folder cannot be created,
    // whatever rights the test runs with.
    std::string blocked = dir.write("not-a-folder", "a file where the folder should be");
    auto store = PreferenceStore::open(blocked + "/data");
    EXPECT_TRUE(store->inMemory());
    // An empty path goes with inMemory(): there is no file to name.
    EXPECT_EQ(store->path(), "");
    EXPECT_TRUE(logged(blocked + "/data", "memory"));
    EXPECT_FALSE(store->hasKey("CurrentLevel"));
    store->setInt("CurrentLevel", 2);
    store->setString("Language", "English");
    EXPECT_EQ(store->getInt("CurrentLevel", 0), 2);
    EXPECT_EQ(store->getString("Language", ""), "English");
    EXPECT_EQ(bytesOf(blocked), "a file where the folder should be");
}

TEST_F(PreferenceStoreTest, AStoreLockedByAnotherProgramIsLeftAloneAndTheRunUsesMemory) {
    RawDb other(file());
    other.exec(
        "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES('CurrentLevel', 5)");
    // In rollback-journal mode an exclusive transaction shuts out readers too, which the
    // write-ahead mode would not. The 6 is never committed.
    other.exec("BEGIN EXCLUSIVE; UPDATE prefs SET value = 6");
    auto store = PreferenceStore::open(dir.str());
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(logged(file(), "memory"));
    store->setInt("CurrentLevel", 1);
    EXPECT_EQ(store->getInt("CurrentLevel", 0), 1);
    other.exec("ROLLBACK");
    EXPECT_TRUE(movedAside().empty());
    // Neither the 6 that was rolled back nor the 1 set during the run: the store is still open and
    // has not written its value.
    EXPECT_EQ(other.one("SELECT value FROM prefs WHERE key = 'CurrentLevel'"), "5");
}

TEST_F(PreferenceStoreTest, AFailedSetIsLoggedWithItsKeyButNotItsValueAndTheStoreGoesOn) {
    auto store = PreferenceStore::open(dir.str());
    store->setString("token", "old");
    RawDb other(file());
    // The store's file is in write-ahead mode, so this blocks its writes while both connections
    // can still read.
    other.exec("BEGIN IMMEDIATE");  // holds the write lock past the store's patience
    store->setString("token", "s3cr3t-value");
    EXPECT_TRUE(logged("\"token\"", "writing"));
    // The log may name the key, but a value can be private and must not appear in it.
    EXPECT_FALSE(logged("s3cr3t-value"));
    // Kept for a later write: reads see it, the file does not hold it yet.
    EXPECT_EQ(store->getString("token", ""), "s3cr3t-value");
    EXPECT_EQ(other.one("SELECT value FROM prefs WHERE key = 'token'"), "old");
    other.exec("ROLLBACK");
    // With the lock gone an ordinary set goes through, and the store neither fell back to memory
    // nor moved its file.
    store->setString("token", "s3cr3t-value");
    EXPECT_EQ(store->getString("token", ""), "s3cr3t-value");
    EXPECT_FALSE(store->inMemory());
    EXPECT_TRUE(movedAside().empty());
}

// A store that cannot be written for a while (a full disk, a failing disk, a
// read-only file or folder, a lock) is never moved aside: its values stay
// readable, the run's changes are kept in memory with one log line, and all of
// them are written once the file can be written again.
struct StoreOutage {
    const char* label;
    // A pair that belongs together: end has to undo exactly what begin did, as the tests go on
    // with the same folder and the next outage.
    std::function<void()> begin, end;
    // A file already open keeps its write access when its mode or folder changes.
    bool canBeginMidRun = true;
};

// Holds whatever causes the current outage. Both members are destroyed before the base class and
// its folder, so even a test that stops halfway lifts its fault or lock before the folder is
// cleaned up.
struct PreferenceStoreOutageTest : PreferenceStoreTest {
    std::unique_ptr<SqliteSyscallFaults> faults;
    std::unique_ptr<RawDb> locker;

    std::vector<StoreOutage> outages() {
        using F = SqliteSyscallFaults::Fault;
        // The fault is copied into the returned function, which is called long after this one has
        // returned. The fault lasts as long as the object held in faults does.
        auto fault = [this](F f) { return [this, f] { faults = std::make_unique<SqliteSyscallFaults>(f); }; };
        auto lift = [this] { faults.reset(); };
        // The first entry is also picked by its position in a later test, which lifts it through
        // faults; a lock in that place would not be lifted that way.
        return {
            {"a full disk", fault(F::NoSpace), lift},
            {"a failing disk", fault(F::IoError), lift},
            {"a read-only file", fault(F::ReadOnlyFiles), lift, false},
            {"a read-only folder", fault(F::ReadOnlyFolder), lift, false},
            {"a write lock held by another program",
             [this] {
                 locker = std::make_unique<RawDb>(file());
                 locker->exec("BEGIN IMMEDIATE");
             },
             [this] {
                 // The transaction ends and the connection closes, so the store's next attempt
                 // meets no lock and no second user.
                 locker->exec("ROLLBACK");
                 locker.reset();
             }},
        };
    }

    // A store written and closed as the game leaves it.
    void storedProgress() {
        // These values, 57, 56 and Français, are the starting point the outage tests compare with.
        // The store is closed on return, so an outage can begin before the next open.
        auto store = PreferenceStore::open(dir.str());
        store->setInt("CurrentLevel", 57);
        store->setInt("CurrentLevelPlayed", 56);
        store->setString("Language", "Français");
    }

    size_t errorLines() const {
        size_t n = 0;
        // Counts error lines whatever they say; the tests use it to show that repeated failures do
        // not flood the log.
        for (const auto& line : engine::Log::current().captured())
            if (line.starts_with("error: ")) ++n;
        return n;
    }

    // Opens the file anew, so what it reads was truly stored and not just remembered. The store
    // under test has to be closed first.
    void expectWrittenAfterwards(int level, int played, const std::string& language) {
        auto again = PreferenceStore::open(dir.str());
        EXPECT_EQ(again->getInt("CurrentLevel", 0), level);
        EXPECT_EQ(again->getInt("CurrentLevelPlayed", 0), played);
        EXPECT_EQ(again->getString("Language", ""), language);
        EXPECT_EQ(again->unwrittenChanges(), 0u);
        EXPECT_TRUE(movedAside().empty());
    }
};

TEST_F(PreferenceStoreOutageTest, AtTheStartTheFileStaysReadableAndTheRunsChangesLandOnceItCanBeWritten) {
    // Each outage runs twice, because kept changes can be written by two routes: an explicit
    // checkpoint or the next set of some other key.
    for (bool retryAtCheckpoint : {false, true}) {
        for (const StoreOutage& outage : outages()) {
            SCOPED_TRACE(std::string(outage.label) +
                         (retryAtCheckpoint ? ", written at a checkpoint" : ", written at a set"));
            emptyDir();
            storedProgress();
            // The outage starts before the store opens, so reading the old values has to work
            // without being able to write.
            outage.begin();
            engine::Log::current().clearCaptured();
            {
                auto store = PreferenceStore::open(dir.str());
                EXPECT_EQ(store->getInt("CurrentLevel", 1), 57);
                EXPECT_EQ(store->getString("Language", ""), "Français");
                {
                    // The batch ends with the inner block, and that is when its two changes would
                    // be written together; here the attempt fails and both are kept.
                    auto win = store->batch();
                    store->setInt("CurrentLevel", 58);
                    store->setInt("CurrentLevelPlayed", 57);
                }
                store->setString("Language", "Deutsch");
                // A checkpoint during the outage must neither drop the kept changes nor add
                // another error line.
                store->checkpoint();
                EXPECT_EQ(store->getInt("CurrentLevel", 1), 58);
                EXPECT_EQ(store->getInt("CurrentLevelPlayed", 0), 57);
                EXPECT_EQ(store->getString("Language", ""), "Deutsch");
                EXPECT_GT(store->unwrittenChanges(), 0u);
                EXPECT_EQ(errorLines(), 1u) << "one clear line, not one per set";
                EXPECT_TRUE(logged(file()));
                EXPECT_TRUE(movedAside().empty());

                outage.end();
                if (retryAtCheckpoint) {
                    store->checkpoint();
                } else {
                    // The key itself does not matter: a successful set takes all the kept changes
                    // to the file with it.
                    store->setInt("Sound", 0);
                }
                EXPECT_EQ(store->unwrittenChanges(), 0u);
                EXPECT_TRUE(logged(file(), "written again"));
                EXPECT_FALSE(store->inMemory());
            }
            expectWrittenAfterwards(58, 57, "Deutsch");
        }
    }
}

TEST_F(PreferenceStoreOutageTest, ChangesKeptInMemoryLandWithinSecondsOfFramesWithoutALaterSet) {
    HeadlessRuntime run;
    const std::string storeFile = run.rt->prefs().path();
    // A store in memory has an empty path, and then there would be no file for the second
    // connection to lock.
    ASSERT_FALSE(storeFile.empty());
    {
        RawDb locker(storeFile);
        locker.exec("BEGIN IMMEDIATE");
        run.rt->prefs().setInt("CurrentLevel", 9);
        // Frames run while the lock is held, so their attempts fail and must leave the change in
        // place.
        run.frames(3);
        EXPECT_GT(run.rt->prefs().unwrittenChanges(), 0u) << "kept while the lock is held";
        locker.exec("ROLLBACK");
    }
    // No set follows: only the frames' own retry can write it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Ends as soon as nothing is left to write, or after three seconds, so a retry that never
    // happens fails the test instead of hanging it.
    while (run.rt->prefs().unwrittenChanges() > 0 && std::chrono::steady_clock::now() < until) {
        run.frames(1);
        // Lets real time pass between frames, since frames alone could run through in a few
        // milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(run.rt->prefs().unwrittenChanges(), 0u);
    // A new connection holds nothing from before, so the 9 must come from the database.
    RawDb fresh(storeFile);
    EXPECT_EQ(fresh.one("SELECT value FROM prefs WHERE key = 'CurrentLevel'"), "9") << "in the file, read afresh";
}

TEST_F(PreferenceStoreOutageTest, DuringARunNothingIsLostAndABatchLandsWhole) {
    for (const StoreOutage& outage : outages()) {
        if (!outage.canBeginMidRun) continue;
        SCOPED_TRACE(outage.label);
        emptyDir();
        storedProgress();
        engine::Log::current().clearCaptured();
        {
            auto store = PreferenceStore::open(dir.str());
            // Begins after the open, unlike in the test at the start, so the store already has its
            // file when writing stops working.
            outage.begin();
            // Three batches set the pairs 58/57, 59/58 and 60/59. The later ones replace the
            // earlier in memory, so 60/59 is what finally has to land.
            for (int level = 58; level <= 60; ++level) {
                auto win = store->batch();
                store->setInt("CurrentLevel", level);
                store->setInt("CurrentLevelPlayed", level - 1);
            }
            EXPECT_EQ(store->getInt("CurrentLevel", 1), 60);
            EXPECT_EQ(errorLines(), 1u);
            // The closing quote is left out on purpose, so the line may name either CurrentLevel
            // or CurrentLevelPlayed.
            EXPECT_TRUE(logged("\"CurrentLevel"));
            outage.end();
            {
                // Neither half of the pair reaches the file before the other.
                RawDb raw(file());
                // Ending the outage writes nothing by itself: the file still has the old pair, 57
                // and 56, until the next set.
                EXPECT_EQ(raw.one("SELECT group_concat(value) FROM prefs WHERE key LIKE 'CurrentLevel%' ORDER BY key"),
                          "57,56");
            }
            store->setString("Language", "Deutsch");
        }
        expectWrittenAfterwards(60, 59, "Deutsch");
    }
}

TEST_F(PreferenceStoreOutageTest, ChangesStillKeptAtTheExitAreWrittenIfTheFileAllowsIt) {
    storedProgress();
    {
        auto store = PreferenceStore::open(dir.str());
        // The full disk is the first entry of the list, and it is lifted below by resetting
        // faults.
        outages()[0].begin();
        store->setInt("CurrentLevel", 58);
        // No set or checkpoint follows, so closing the store at the end of the block is the last
        // chance to write the change.
        faults.reset();
    }
    expectWrittenAfterwards(58, 56, "Français");
}

TEST_F(PreferenceStoreOutageTest, ALockedStoreNeverMakesASetWait) {
    storedProgress();
    auto store = PreferenceStore::open(dir.str());
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");
    // The old busy wait took a second per set; a frame has 16 ms.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) store->setInt("CurrentLevel", 58 + i);
    const auto spent = std::chrono::steady_clock::now() - start;
    // Ten sets together get half of the one second that a single busy wait once took, so even one
    // such wait fails the test.
    EXPECT_LT(spent, std::chrono::milliseconds(500));
    // The last of the ten sets is 58 + 9 = 67, and it can be read although the file is still
    // locked.
    EXPECT_EQ(store->getInt("CurrentLevel", 0), 67);
    other.exec("ROLLBACK");
}

TEST_F(PreferenceStoreOutageTest, AStoreThatCannotEvenBeReadIsLeftAloneAndItsValuesComeBackWithTheLock) {
    {
        RawDb raw(file());
        raw.exec(
            "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
            "INSERT INTO prefs VALUES('CurrentLevel', 5), ('Language', 'English')");
    }
    RawDb other(file());
    // With a rollback journal this lock keeps readers out as well, so the store cannot learn any
    // stored value when it opens.
    other.exec("BEGIN EXCLUSIVE");
    auto store = PreferenceStore::open(dir.str());
    EXPECT_TRUE(store->inMemory());
    store->setString("Language", "Deutsch");
    other.exec("ROLLBACK");
    // The checkpoint tries the file again, and the store leaves memory mode without being
    // reopened.
    store->checkpoint();
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->getInt("CurrentLevel", 1), 5) << "the stored value, now that it can be read";
    // Merged key by key: Language was set during the run and replaces the stored text, while
    // CurrentLevel was not and keeps its 5.
    EXPECT_EQ(other.one("SELECT value FROM prefs WHERE key = 'Language'"), "Deutsch");
    EXPECT_TRUE(movedAside().empty());
}

}  // namespace

TEST_F(PreferenceStoreTest, AValueOfAnotherTypeOrBeyondItsBoundIsNamedAsSuchAndCopiedByteForByte) {
    using Kind = PreferenceStore::TextRead::Kind;
    struct Case {
        std::string key;
        std::string sql;  // the value as SQL puts it into the file
        std::size_t bound;
        Kind kind;
        std::string text;      // when kind is Text
        std::int64_t bytes;    // when kind is TooLong
        std::string heldType;  // when kind is OtherType
    };
    // The bound is inclusive: four bytes fit a bound of 4, five do not and are reported with their
    // length. The huge text is 2,500,000 zero bytes written as hex, two digits each, so 5,000,000
    // characters against a bound of 1,048,576.
    const std::vector<Case> cases = {
        {"short", "'abc'", 100, Kind::Text, "abc", 0, ""},
        {"edge", "'abcd'", 4, Kind::Text, "abcd", 0, ""},
        {"over", "'abcde'", 4, Kind::TooLong, "", 5, ""},
        {"huge", "replace(hex(zeroblob(2500000)), '0', 'a')", 1 << 20, Kind::TooLong, "", 5000000, ""},
        {"real", "1.5", 100, Kind::OtherType, "", 0, "a fraction"},
        {"blob", "x'00FF0010'", 100, Kind::OtherType, "", 0, "binary data"},
        {"int", "7", 100, Kind::OtherType, "", 0, "a whole number"},
    };
    PreferenceStore::open(dir.str());  // makes the file and its table
    {
        RawDb raw(file());
        // The value is pasted in as an SQL expression, so SQLite gives it its own type; the
        // store's setters could not produce a fraction or binary data.
        for (const Case& c : cases) raw.exec("INSERT INTO prefs VALUES('" + c.key + "', " + c.sql + ")");
    }
    {
        auto store = PreferenceStore::open(dir.str());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            PreferenceStore::TextRead read = store->readText(c.key, c.bound);
            EXPECT_EQ(read.kind, c.kind);
            EXPECT_EQ(read.text, c.text);
            if (c.kind == Kind::TooLong) {
                EXPECT_EQ(read.bytes, c.bytes);
            }
            EXPECT_EQ(read.heldType, c.heldType);
            // The target already holds something else, so the copy has to overwrite a row, and of
            // another type in several cases.
            store->setString(c.key + ".aside", "something older");
            // The copy has to work even for a value that readText refuses as too long or of
            // another type.
            EXPECT_TRUE(store->copyValue(c.key, c.key + ".aside"));
        }
        EXPECT_EQ(store->getString("huge", "default"), "default") << "beyond what any read takes";
        EXPECT_TRUE(logged("preference \"huge\" holds a text of 5000000 bytes"));
    }
    RawDb raw(file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // IS yields 1 or 0 even where a plain comparison would give NULL. Both places use ?1, so
        // one bound key finds the original and its copy.
        EXPECT_EQ(raw.one("SELECT (SELECT value FROM prefs WHERE key = ?1) IS "
                          "(SELECT value FROM prefs WHERE key = ?1 || '.aside')",
                          c.key),
                  "1");
        // Checked apart from the value, since SQLite treats a whole number and an equal fraction
        // as the same when comparing.
        EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = ?1 || '.aside'", c.key),
                  raw.one("SELECT typeof(value) FROM prefs WHERE key = ?1", c.key));
    }
}

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeGoIntoTheFreshFileWhenADamagedOneIsReplaced) {
    // Replaces the default row by three types, of which the store itself sets just the text. None
    // of them is 'Sound', the key that leads to the damage.
    makeDamagedIndex(file(), "('real', 2.25), ('blob', x'00FF'), ('text', 'kept')");
    {
        auto store = PreferenceStore::open(dir.str());
        // This read sets off the replacement and gives its default, as prefs never had the key.
        EXPECT_EQ(store->getInt("Sound", -1), -1);
        ASSERT_EQ(movedAside().size(), 1u);
    }
    RawDb raw(file());
    // 2.25 is exact in binary, so its text form is predictable. The blob below goes through hex
    // because it contains a zero byte.
    EXPECT_EQ(raw.one("SELECT typeof(value) || ':' || value FROM prefs WHERE key = 'real'"), "real:2.25");
    EXPECT_EQ(raw.one("SELECT typeof(value) || ':' || hex(value) FROM prefs WHERE key = 'blob'"), "blob:00FF");
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'text'"), "kept");
}
