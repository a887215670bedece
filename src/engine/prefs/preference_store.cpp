#include "engine/prefs/preference_store.h"

#include <climits>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_handles.h"
#include "engine/prefs/store_move_aside.h"
#include "engine/prefs/store_opening.h"

namespace engine {

namespace fs = std::filesystem;

struct PreferenceStore::Handles {
    sqlite::Connection db;  // declared first, so the statements go before it
    sqlite::Statement select, upsert;

    // Leaves the file exactly as it is on disk, for moving it aside.
    void closeKeepingFile() {
        select.reset();
        upsert.reset();
        sqlite::closeWithoutCheckpoint(db);
    }
};

struct PreferenceStore::Found {
    int rc = SQLITE_DONE;  // SQLITE_ROW when the key is present
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    std::string text;
};

namespace {

// Statements are reset, and their borrowed bindings dropped, whatever path a call takes.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

int bindText(sqlite3_stmt* s, int index, const std::string& text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

const char* describe(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "a whole number";
        case SQLITE_FLOAT: return "a fraction";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "binary data";
        default: return "nothing";
    }
}

const char* kMemoryOnly = "progress is kept in memory only for this run";

}  // namespace

PreferenceStore::PreferenceStore(Private, std::string file) : file_(std::move(file)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& dataDir) {
    std::error_code ec;
    fs::path dir = dataDir.empty() ? fs::current_path(ec) : fs::absolute(dataDir, ec);
    if (ec) dir = dataDir;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot make the data folder " + dir.string() + ": " + ec.message());
    // An absolute path also keeps SQLite from taking a folder named "file:..." for a URI.
    auto store = std::make_unique<PreferenceStore>(Private{}, (dir / kFileName).lexically_normal().string());
    store->connect();
    return store;
}

std::unique_ptr<PreferenceStore::Handles> PreferenceStore::attach(const std::string& file, std::string& problem,
                                                                  bool& leaveAlone) {
    prefs::OpenedStore opened = prefs::openStoreFile(file);
    leaveAlone = opened.verdict == prefs::OpenVerdict::Unavailable;
    if (!opened.db) {
        problem = opened.problem;
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    sqlite3* db = opened.db.get();
    handles->select = sqlite::prepare(db, "SELECT value FROM prefs WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
    handles->upsert = sqlite::prepare(
        db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        SQLITE_PREPARE_PERSISTENT);
    handles->db = std::move(opened.db);
    if (!handles->select || !handles->upsert) {
        int rc = sqlite3_errcode(db);
        problem = std::string("cannot be prepared for use: ") + sqlite3_errmsg(db);
        leaveAlone = prefs::verdictFor(rc) == prefs::OpenVerdict::Unavailable;
        handles->closeKeepingFile();
        return nullptr;
    }
    return handles;
}

void PreferenceStore::connect() {
    std::string problem;
    bool leaveAlone = false;
    handles_ = attach(file_, problem, leaveAlone);
    if (handles_) return;
    if (leaveAlone) {
        logError("preference store " + file_ + " is out of reach (" + problem + "); it is left as it is and " +
                 kMemoryOnly);
        useMemory();
        return;
    }
    startAfresh(problem);
}

void PreferenceStore::startAfresh(const std::string& problem) const {
    handles_.reset();
    prefs::MoveAside moved = prefs::moveStoreAside(file_);
    if (moved.outcome == prefs::MoveAside::Outcome::Failed) {
        logError("preference store " + file_ + " cannot be used (" + problem + ") nor moved aside (" + moved.error +
                 "); it is left as it is and " + kMemoryOnly);
        useMemory();
        return;
    }
    if (moved.outcome == prefs::MoveAside::Outcome::Moved)
        logError("preference store " + file_ + " cannot be used (" + problem + "); it is kept as " + moved.keptAs +
                 " and a fresh store starts");
    std::string freshProblem;
    bool leaveAlone = false;
    handles_ = attach(file_, freshProblem, leaveAlone);
    if (handles_) {
        inMemory_ = false;
        return;
    }
    logError("cannot create a preference store at " + file_ + " (" + freshProblem + "); " + kMemoryOnly);
    useMemory();
}

void PreferenceStore::useMemory() const {
    inMemory_ = true;
    std::string problem;
    bool leaveAlone = false;
    handles_ = attach("", problem, leaveAlone);
    if (!handles_) logError("not even a preference store in memory can be made (" + problem + "); every read gives its default");
}

void PreferenceStore::recover(const std::string& problem) const {
    if (handles_) handles_->closeKeepingFile();
    handles_.reset();
    if (inMemory_) {
        logError("the preference store in memory failed (" + problem + "); it starts again empty");
        useMemory();
        return;
    }
    startAfresh(problem);
}

void PreferenceStore::reportOnce(const std::string& key, const std::string& line) const {
    if (reportedKeys_.insert(key).second) logWarning(line);
}

PreferenceStore::Found PreferenceStore::lookup(const std::string& key, bool wantText) const {
    Found found;
    if (!handles_) return found;
    sqlite3_stmt* s = handles_->select.get();
    std::string error;
    {
        ResetOnExit reset{s};
        int rc = bindText(s, 1, key);
        if (rc != SQLITE_OK) {
            error = sqlite3_errstr(rc);
        } else if ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            found.type = sqlite3_column_type(s, 0);
            if (found.type == SQLITE_INTEGER) found.integer = sqlite3_column_int64(s, 0);
            if (found.type == SQLITE_TEXT && wantText) {
                const unsigned char* text = sqlite3_column_text(s, 0);
                found.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            }
        } else if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(handles_->db.get());
        }
        found.rc = rc;
    }
    if (found.rc == SQLITE_ROW || found.rc == SQLITE_DONE) return found;
    int rc = found.rc;
    found.rc = SQLITE_DONE;  // whatever went wrong, the caller gets its default
    if (sqlite::isDamage(rc)) {
        recover("reading \"" + key + "\": " + error);
    } else {
        reportOnce(key, "preference store: reading \"" + key + "\" failed: " + error + "; read as the default");
    }
    return found;
}

bool PreferenceStore::hasKey(const std::string& key) const { return lookup(key, false).rc == SQLITE_ROW; }

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    Found found = lookup(key, false);
    if (found.rc != SQLITE_ROW) return defaultValue;
    if (found.type != SQLITE_INTEGER) {
        reportOnce(key, "preference \"" + key + "\" holds " + describe(found.type) +
                            ", not a whole number; read as the default");
        return defaultValue;
    }
    if (found.integer < INT_MIN || found.integer > INT_MAX) {
        reportOnce(key, "preference \"" + key + "\" holds a number beyond 32 bits; read as the default");
        return defaultValue;
    }
    return static_cast<int>(found.integer);
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    Found found = lookup(key, true);
    if (found.rc != SQLITE_ROW) return defaultValue;
    if (found.type != SQLITE_TEXT) {
        reportOnce(key, "preference \"" + key + "\" holds " + describe(found.type) + ", not text; read as the default");
        return defaultValue;
    }
    return std::move(found.text);
}

template <typename Bind>
void PreferenceStore::write(const std::string& key, Bind bindValue) {
    for (int attempt = 0; attempt < 2 && handles_; ++attempt) {
        sqlite3_stmt* s = handles_->upsert.get();
        std::string error;
        int rc;
        {
            ResetOnExit reset{s};
            rc = bindText(s, 1, key);
            if (rc == SQLITE_OK) rc = bindValue(s);
            if (rc != SQLITE_OK) {
                error = sqlite3_errstr(rc);
            } else if ((rc = sqlite3_step(s)) != SQLITE_DONE) {
                error = sqlite3_errmsg(handles_->db.get());
            }
        }
        if (rc == SQLITE_DONE) return;
        // The value is not lost with the damaged file: it goes into the fresh one.
        if (attempt == 0 && sqlite::isDamage(rc)) {
            recover("writing \"" + key + "\": " + error);
            continue;
        }
        // Only the key: some values are not for a log.
        logError("preference store: writing \"" + key + "\" failed: " + error);
        return;
    }
}

void PreferenceStore::setInt(const std::string& key, int value) {
    write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value); });
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    write(key, [&value](sqlite3_stmt* s) { return bindText(s, 2, value); });
}

std::string PreferenceStore::path() const { return inMemory_ ? std::string() : file_; }

}  // namespace engine
