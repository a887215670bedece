#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Statements are reset whatever path a call takes.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
}  // namespace

struct PreferenceStore::Db {
    Connection connection;
    Statement select, upsert;
};

namespace {
bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Statement(s);
}

// The table as testers and tools read it: exactly these two columns.
bool layoutIsOurs(sqlite3* db, std::string& why) {
    Statement info = prepare(db, "PRAGMA table_info(prefs)");
    if (!info) {
        why = sqlite3_errmsg(db);
        return false;
    }
    std::set<std::string> columns;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    if (columns.empty()) return true;  // no table yet: created below
    if (columns != std::set<std::string>{"key", "value"}) {
        why = "table prefs has another layout than (key, value)";
        return false;
    }
    return true;
}

std::unique_ptr<PreferenceStore::Db> openAt(const std::string& file, std::string& why) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), 2000);
    sqlite3_extended_result_codes(db.get(), 1);
    Statement check = prepare(db.get(), "PRAGMA quick_check");
    if (!check) {
        why = sqlite3_errmsg(db.get());
        return nullptr;
    }
    if (sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        why = std::string("integrity check failed: ") + sqlite3_errmsg(db.get());
        return nullptr;
    }
    check.reset();
    // Checked before anything is written, so a file moved aside keeps its bytes.
    if (!layoutIsOurs(db.get(), why)) return nullptr;
    // WAL with synchronous=FULL: a commit is on disk when the set returns.
    if (!exec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why)) return nullptr;
    if (!exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", why))
        return nullptr;
    auto out = std::make_unique<PreferenceStore::Db>();
    out->select = prepare(db.get(), "SELECT value FROM prefs WHERE key = ?1");
    out->upsert = prepare(db.get(),
                          "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!out->select || !out->upsert) {
        why = sqlite3_errmsg(db.get());
        return nullptr;
    }
    out->connection = std::move(db);
    return out;
}

void moveAside(const fs::path& file) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string suffix = ".corrupt-" + std::to_string(stamp);
    bool moved = false;
    for (const char* extra : {"", "-wal", "-shm"}) {
        fs::path from = file.string() + extra;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::path to = file.string() + suffix + extra;
        fs::rename(from, to, ec);
        if (ec) {
            logError("cannot move " + from.string() + " aside: " + ec.message());
        } else {
            moved = true;
        }
    }
    if (moved) logWarning("the unusable store was kept as " + file.string() + suffix);
}
}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Db> db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    fs::path file = fs::path(dataDir) / kFileName;
    std::string why;
    if (auto db = openAt(file.string(), why)) return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), file.string()));
    logError("preference store " + file.string() + " cannot be used (" + why + "); starting a fresh one");
    moveAside(file);
    if (auto db = openAt(file.string(), why)) return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), file.string()));
    logError("cannot create a preference store at " + file.string() + " (" + why +
             "); progress is kept in memory only for this run");
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(openAt("", why), ""));
}

void PreferenceStore::reportFailure(const std::string& what, const std::string& key) const {
    logError("preference store: " + what + " \"" + key + "\" failed: " + sqlite3_errmsg(db_->connection.get()));
}

bool PreferenceStore::hasKey(const std::string& key) const {
    sqlite3_stmt* s = db_->select.get();
    ResetOnExit reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s) == SQLITE_ROW;
}

template <class T, class Read>
T PreferenceStore::readAs(const std::string& key, int sqliteType, T fallback, Read read) const {
    sqlite3_stmt* s = db_->select.get();
    ResetOnExit reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return fallback;
    if (rc != SQLITE_ROW) {
        reportFailure("reading", key);
        return fallback;
    }
    if (sqlite3_column_type(s, 0) != sqliteType) return fallback;
    return read(s);
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    return readAs(key, SQLITE_INTEGER, defaultValue, [&](sqlite3_stmt* s) {
        sqlite3_int64 v = sqlite3_column_int64(s, 0);
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        logWarning("preference \"" + key + "\" holds " + std::to_string(v) + ", beyond a 32-bit number; read as the default");
        return defaultValue;
    });
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    return readAs(key, SQLITE_TEXT, defaultValue, [](sqlite3_stmt* s) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
}

void PreferenceStore::setInt(const std::string& key, int value) {
    sqlite3_stmt* s = db_->upsert.get();
    ResetOnExit reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, value);
    if (sqlite3_step(s) != SQLITE_DONE) reportFailure("writing", key);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    sqlite3_stmt* s = db_->upsert.get();
    ResetOnExit reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) reportFailure("writing", key);
}

}  // namespace engine
