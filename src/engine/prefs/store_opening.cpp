#include "engine/prefs/store_opening.h"

#include <strings.h>

#include <iterator>

namespace engine::prefs {

namespace {

std::string text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}

bool sameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

struct Check {
    int rc = SQLITE_OK;
    std::string problem;  // empty when the check passed
    bool failed() const { return !problem.empty(); }
};

Check failure(sqlite3* db, int rc, const std::string& during) { return {rc, during + ": " + sqlite3_errmsg(db)}; }

// Content that is not laid out as ours is as unusable as damaged content.
Check notOurs(std::string problem) { return {SQLITE_NOTADB, std::move(problem)}; }

Check quickCheck(sqlite3* db) {
    sqlite::Statement s = sqlite::prepare(db, "PRAGMA quick_check");
    if (!s) return failure(db, sqlite3_errcode(db), "cannot be read");
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return failure(db, rc, "cannot be read");
    std::string verdict = text(s.get(), 0);
    if (verdict != "ok") {
        // The report spans lines and can run long; the log wants one short line.
        for (char& c : verdict)
            if (c == '\n' || c == '\r') c = ' ';
        if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
        return {SQLITE_CORRUPT, "failed its integrity check: " + verdict};
    }
    return {};
}

// Anything but exactly prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) is
// not ours: writes into it would go astray or fail.
Check layoutCheck(sqlite3* db) {
    const char* expected = "table prefs has another layout than (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
    sqlite::Statement kinds =
        sqlite::prepare(db,
                        "SELECT type, name FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE OR "
                        "(type = 'trigger' AND tbl_name = 'prefs' COLLATE NOCASE)");
    if (!kinds) return failure(db, sqlite3_errcode(db), "cannot be read");
    bool table = false;
    int rc;
    while ((rc = sqlite3_step(kinds.get())) == SQLITE_ROW) {
        std::string type = text(kinds.get(), 0);
        if (type == "table") {
            table = true;
        } else if (type == "trigger") {
            return notOurs(std::string(expected) + ": it has the trigger " + text(kinds.get(), 1));
        } else {
            return notOurs("prefs is a " + type + ", not a table");
        }
    }
    if (rc != SQLITE_DONE) return failure(db, rc, "cannot be read");
    if (!table) return {};  // a fresh store: the table is made below

    sqlite::Statement info = sqlite::prepare(db, "PRAGMA table_info(prefs)");
    if (!info) return failure(db, sqlite3_errcode(db), "cannot be read");
    struct Column {
        const char* name;
        const char* type;
        int notNull, primaryKey;
    };
    const Column columns[] = {{"key", "TEXT", 1, 1}, {"value", "", 1, 0}};
    size_t seen = 0;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        if (seen == std::size(columns)) return notOurs(expected);
        const Column& c = columns[seen++];
        if (!sameWord(text(info.get(), 1), c.name) || !sameWord(text(info.get(), 2), c.type) ||
            sqlite3_column_int(info.get(), 3) != c.notNull || sqlite3_column_int(info.get(), 5) != c.primaryKey)
            return notOurs(expected);
    }
    if (rc != SQLITE_DONE) return failure(db, rc, "cannot be read");
    if (seen != std::size(columns)) return notOurs(expected);
    // Values are read by rowid, so that a long one is sized before it is read.
    if (!sqlite::prepare(db, "SELECT rowid FROM prefs LIMIT 0")) return notOurs(expected + std::string(": no rowid"));
    return {};
}

Check exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "cannot be prepared for writing");
    return {};
}

// WAL makes a commit one append to the log, in the system's hands as soon as the
// set returns, so a killed process loses nothing. synchronous=NORMAL leaves the
// disk sync to checkpoints: a sync on every set would stall the frame for
// milliseconds on a busy disk, and only a power cut could then cost the last sets.
Check journalSetup(sqlite3* db) {
    sqlite::Statement mode = sqlite::prepare(db, "PRAGMA journal_mode=WAL");
    if (!mode) return failure(db, sqlite3_errcode(db), "cannot be prepared for writing");
    int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) return failure(db, rc, "cannot be prepared for writing");
    // Where the file system refuses WAL, the file keeps its rollback journal,
    // which syncs at each commit even in this mode.
    mode.reset();
    return exec(db, "PRAGMA synchronous=NORMAL");
}

}  // namespace

// Only content proven bad goes aside. A lock, a full disk, an I/O error or a
// read-only file or folder says nothing about the bytes, and a fresh store in
// their place would start the player again at level 1.
OpenVerdict verdictFor(int resultCode) {
    return sqlite::isDamage(resultCode) ? OpenVerdict::FileUnusable : OpenVerdict::Unavailable;
}

OpenedStore openStoreFile(const std::string& file) {
    OpenedStore out;
    const bool inMemory = file.empty();
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &raw, flags, nullptr);
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK) {
        out.verdict = verdictFor(rc);
        out.problem = std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return out;
    }
    // A store file is outside input: its schema must not run anything unexpected.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // No busy wait: the store runs on the main thread, and a lock held by
    // another program must not stall a frame. A locked write is kept and retried.
    sqlite3_busy_timeout(db.get(), 0);

    // Both checks come before the journal switch, so a file that fails them keeps its bytes.
    Check check = quickCheck(db.get());
    if (!check.failed()) check = layoutCheck(db.get());
    if (!check.failed() && sqlite3_db_readonly(db.get(), "main") == 1)
        check = {SQLITE_READONLY, "cannot be opened for writing"};
    if (!check.failed()) check = journalSetup(db.get());
    if (!check.failed())
        check = exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    if (check.failed()) {
        out.verdict = inMemory ? OpenVerdict::Unavailable : verdictFor(check.rc);
        out.problem = check.problem;
        sqlite::closeWithoutCheckpoint(db);
        return out;
    }
    out.verdict = OpenVerdict::Usable;
    out.db = std::move(db);
    return out;
}

}  // namespace engine::prefs
