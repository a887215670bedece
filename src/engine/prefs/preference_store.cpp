/*
 * Serves reads from an SQLite file while it can be used and from known_ when it cannot. A set puts
 * the value in known_ and the key in unwritten_; flush then writes all such keys in one
 * transaction, at once or when the outermost batch ends. A null handles_ means there is no
 * connection, and a flush with something to write tries to get one. Damage met by a read or a
 * write goes to recover, which moves the file aside and queues the known values for a fresh one. A
 * key in unwritten_ must also be in known_, since the writer looks it up there.
 */
#include "engine/prefs/preference_store.h"

#include <climits>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_handles.h"
#include "engine/prefs/store_move_aside.h"

namespace engine {

namespace fs = std::filesystem;

struct PreferenceStore::Handles {
    sqlite::Connection db;  // declared first, so the statements go before it
    sqlite::Statement select, upsert, copy, begin, commit, rollback;

    // Leaves the file exactly as it is on disk, for moving it aside.
    void closeKeepingFile() {
        // The statements go first, because SQLite does not fully close a connection that still has
        // some.
        select.reset();
        upsert.reset();
        copy.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        sqlite::closeWithoutCheckpoint(db);
    }
};

// lookup gives its callers only SQLITE_ROW or SQLITE_DONE: after an error code it answers from
// memory instead.
struct PreferenceStore::Found {
    int rc = SQLITE_DONE;  // SQLITE_ROW when the key is present
    prefs::StoredValue value;
};

namespace {

using prefs::OpenVerdict;
using prefs::StoredValue;

// Statements are reset, and their borrowed bindings dropped, whatever path a call takes.
struct ResetOnExit {
    sqlite3_stmt* s;
    // A SELECT left standing on a row would keep its read transaction open, and SQLite refuses new
    // bindings on a statement that has been stepped but not reset.
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// SQLITE_STATIC makes SQLite borrow the bytes instead of copying them, so the text must outlive
// the binding. The length is passed, so a zero byte inside the text does not end it.
int bindText(sqlite3_stmt* s, int index, const std::string& text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int stepOnce(sqlite3_stmt* s) {
    ResetOnExit reset{s};
    return sqlite3_step(s);
}

// The words complete log lines such as "holds text, not a whole number" and also reach callers as
// TextRead::heldType.
const char* describe(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "a whole number";
        case SQLITE_FLOAT: return "a fraction";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "binary data";
        default: return "nothing";
    }
}

// With the error code overload a failed check reads as "not there" instead of throwing.
bool exists(const std::string& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

// A value too long to be read lives in the file only; a fresh file cannot take it.
bool writable(const StoredValue& v) { return v.type != SQLITE_NULL && !v.oversized; }

// Queued values come from setInt or setString or have passed writable(), so the default branch
// meets text only, never a null. Blobs and texts are borrowed, as in bindText.
int bindValue(sqlite3_stmt* s, int index, const StoredValue& v) {
    switch (v.type) {
        case SQLITE_INTEGER: return sqlite3_bind_int64(s, index, v.integer);
        case SQLITE_FLOAT: return sqlite3_bind_double(s, index, v.real);
        case SQLITE_BLOB: return sqlite3_bind_blob64(s, index, v.text.data(), v.text.size(), SQLITE_STATIC);
        default: return bindText(s, index, v.text);
    }
}

const char* kKeptInMemory = "changes are kept in memory only and written as soon as the file can be written again";

}  // namespace

PreferenceStore::PreferenceStore(Private, std::string file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    if (unwritten_.empty()) return;
    // flush writes all the pending keys; the one passed only names the trigger in a log line. It
    // is copied because flush clears the set that it lives in.
    if (flush(std::string(*unwritten_.begin()))) return;
    logError("preference store " + file_ + ": " + std::to_string(unwritten_.size()) +
             " change(s) kept in memory could not be written before the exit");
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) { ++store_.batchDepth_; }

PreferenceStore::Batch::~Batch() {
    // Batches nest by count: with two alive, the end of the inner one brings the depth from 2 to 1
    // and writes nothing, and the end of the outer one brings it to 0 and writes the changes of
    // both.
    if (--store_.batchDepth_ == 0 && !store_.unwritten_.empty()) store_.flush(std::string(*store_.unwritten_.begin()));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& dataDir, AfterCommit afterCommit) {
    std::error_code ec;
    fs::path dir = dataDir.empty() ? fs::current_path(ec) : fs::absolute(dataDir, ec);
    // An empty name stands for the current folder. A path that cannot be resolved is used as
    // given, and opening goes on, since connect can also work without a usable file.
    if (ec) dir = dataDir;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot make the data folder " + dir.string() + ": " + ec.message());
    // An absolute path also keeps SQLite from taking a folder named "file:..." for a URI.
    auto store = std::make_unique<PreferenceStore>(Private{}, (dir / kFileName).lexically_normal().string());
    store->afterCommit_ = std::move(afterCommit);
    store->connect();
    return store;
}

// Opens the file and prepares the statements, all or nothing: the result is either complete or
// null. It touches no member, so the callers decide from the verdict whether the file stays or
// goes aside.
std::unique_ptr<PreferenceStore::Handles> PreferenceStore::attach(const std::string& file, std::string& problem,
                                                                  OpenVerdict& verdict) {
    prefs::OpenedStore opened = prefs::openStoreFile(file);
    verdict = opened.verdict;
    if (!opened.db) {
        problem = opened.problem;
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    sqlite3* db = opened.db.get();
    const std::string select = std::string("SELECT ") + prefs::kValueColumns + " FROM prefs WHERE key = ?1";
    handles->select = sqlite::prepare(db, select.c_str(), SQLITE_PREPARE_PERSISTENT);
    handles->upsert = sqlite::prepare(
        db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        SQLITE_PREPARE_PERSISTENT);
    // The copy stays inside SQLite, so a value too long to read is copied too.
    handles->copy = sqlite::prepare(db,
                                    "INSERT INTO prefs(key, value) SELECT ?2, value FROM prefs WHERE key = ?1 "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    SQLITE_PREPARE_PERSISTENT);
    // IMMEDIATE takes the write lock first, so a lock held elsewhere fails the
    // batch before any of it is written.
    handles->begin = sqlite::prepare(db, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
    handles->commit = sqlite::prepare(db, "COMMIT", SQLITE_PREPARE_PERSISTENT);
    handles->rollback = sqlite::prepare(db, "ROLLBACK", SQLITE_PREPARE_PERSISTENT);
    // The connection moves in before the check, because closeKeepingFile closes the one held by
    // handles.
    handles->db = std::move(opened.db);
    if (!handles->select || !handles->upsert || !handles->copy || !handles->begin || !handles->commit ||
        !handles->rollback) {
        // The code and the message belong to the connection, so both are taken before it is
        // closed.
        int rc = sqlite3_extended_errcode(db);
        problem = std::string("cannot be prepared for use: ") + sqlite3_errmsg(db);
        verdict = prefs::verdictFor(rc);
        handles->closeKeepingFile();
        return nullptr;
    }
    return handles;
}

// Runs once, from open. A file that opens has its rows read into known_, and damage found there
// leads to recover. A file that does not open is replaced if its content is unusable; otherwise it
// stays in place, and a read-only pass tries to fill known_ from it.
void PreferenceStore::connect() {
    std::string problem;
    OpenVerdict verdict;
    handles_ = attach(file_, problem, verdict);
    if (handles_) {
        // Reading all the rows now gives later outages, or a fresh file, values to go on with.
        prefs::RowsRead read = prefs::readAllRows(handles_->db.get(), known_);
        if (read.rc == SQLITE_OK) return;
        if (sqlite::isDamage(read.rc)) {
            recover(read.problem);
            return;
        }
        // Reads still go to the file; only the fallback for a later outage is missing.
        logWarning("preference store " + file_ + ": its values cannot be read in one go (" + read.problem + ")");
        return;
    }
    if (verdict == OpenVerdict::FileUnusable) {
        startAfresh(problem);
        return;
    }
    lastProblem_ = problem;
    std::string values;
    if (exists(file_)) {
        prefs::RowsRead read = prefs::readRowsReadOnly(file_, known_);
        values = read.rc == SQLITE_OK ? "its values are read from it"
                                      : "its values cannot be read now either (" + read.problem + ")";
    } else {
        values = "it holds nothing yet";
    }
    logError("preference store " + file_ + " is out of reach (" + problem + "); it is left as it is, " + values +
             ", and " + kKeptInMemory);
    // The outage has been told, so failing writes stay quiet until a flush succeeds and logs that
    // the file can be written again.
    outageReported_ = true;
}

// Called by flush only, so reads during an outage answer from memory without trying the file
// again.
bool PreferenceStore::reconnect() const {
    if (stuck_) return false;
    std::string problem;
    OpenVerdict verdict;
    handles_ = attach(file_, problem, verdict);
    if (handles_) return true;
    lastProblem_ = problem;
    if (verdict == OpenVerdict::FileUnusable) startAfresh(problem);
    // startAfresh may have opened a fresh file, so the outcome is read from handles_ and not from
    // the verdict.
    return handles_ != nullptr;
}

// Moves the unusable file aside and opens a new one in its place. Afterwards handles_ may still be
// null, either because the move failed, which sets stuck_ and ends further tries, or because the
// new file could not be opened, which a later flush tries again.
void PreferenceStore::startAfresh(const std::string& problem) const {
    // The connection has to be gone before its file is moved.
    handles_.reset();
    prefs::MoveAside moved = prefs::moveStoreAside(file_);
    if (moved.outcome == prefs::MoveAside::Outcome::Failed) {
        logError("preference store " + file_ + " cannot be used (" + problem + ") nor moved aside (" + moved.error +
                 "); it is left as it is and " + kKeptInMemory);
        outageReported_ = true;
        stuck_ = true;
        return;
    }
    if (moved.outcome == prefs::MoveAside::Outcome::Moved)
        logError("preference store " + file_ + " cannot be used (" + problem + "); it is kept as " + moved.keptAs +
                 " and a fresh store starts");
    std::string freshProblem;
    OpenVerdict verdict;
    handles_ = attach(file_, freshProblem, verdict);
    // The fresh file holds nothing: every value the run knows goes into it.
    for (const auto& [key, value] : known_)
        if (writable(value)) unwritten_.insert(key);
    // The keys are only queued here. The write comes from the flush in lookup, from the second
    // attempt in flush, or from a later set, checkpoint or destructor.
    if (handles_) return;
    lastProblem_ = freshProblem;
    logError("cannot create a preference store at " + file_ + " (" + freshProblem + "); " + kKeptInMemory);
    outageReported_ = true;
}

void PreferenceStore::recover(const std::string& problem) const {
    // An ordinary close may checkpoint and so change the damaged file; this way it goes aside as
    // it was found.
    if (handles_) handles_->closeKeepingFile();
    handles_.reset();
    startAfresh(problem);
}

void PreferenceStore::reportOnce(const std::string& key, const std::string& line) const {
    // The set is shared by all kinds of problem: a key once reported for its type is not reported
    // again when reading it fails.
    if (reportedKeys_.insert(key).second) logWarning(line);
}

// The common path of all reads. With wantText false the answer carries the type and the number but
// no text, which spares callers that do not need it a possibly long string.
PreferenceStore::Found PreferenceStore::lookup(const std::string& key, bool wantText) const {
    auto fromMemory = [&] {
        Found found;
        auto it = known_.find(key);
        if (it == known_.end()) return found;
        found.rc = SQLITE_ROW;
        found.value = it->second;
        if (!wantText) found.value.text.clear();
        return found;
    };
    // For an unwritten key the file is out of date: if it holds 1 and a set to 2 could not be
    // written, the read must give 2.
    if (!handles_ || unwritten_.contains(key)) return fromMemory();

    Found found;
    ++fileReads_;
    sqlite3_stmt* s = handles_->select.get();
    std::string error;
    {
        // This block ends before the result is acted on, so the statement is reset while it still
        // exists; recover below destroys it. The error text is taken inside, before the reset.
        ResetOnExit reset{s};
        int rc = bindText(s, 1, key);
        if (rc != SQLITE_OK) {
            error = sqlite3_errstr(rc);
        } else if ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const int read = prefs::readBoundedValue(handles_->db.get(), s, 0, prefs::kMaxValueBytes, found.value);
            if (read != SQLITE_OK) {
                // A row whose value could not be read counts as a failed read, not as a present
                // key.
                rc = read;
                error = sqlite3_errmsg(handles_->db.get());
            }
        } else if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(handles_->db.get());
        }
        found.rc = rc;
    }
    if (found.rc == SQLITE_ROW) {
        // known_ keeps the value with its text even when the caller wants none, since a later
        // fallback or a fresh file needs it.
        known_.insert_or_assign(key, found.value);
        if (!wantText) found.value.text.clear();
        return found;
    }
    if (found.rc == SQLITE_DONE) {
        // Without this, a value that is gone from the file would come back at the next outage.
        known_.erase(key);
        return found;
    }
    if (sqlite::isDamage(found.rc)) {
        recover("reading \"" + key + "\": " + error);
        // recover has queued the known values if the file went aside, so they are written now and
        // not at the next set. The answer to this read comes from memory either way.
        flush(key);
    } else {
        reportOnce(key,
                   "preference store: reading \"" + key + "\" failed: " + error + "; the last value known is used");
    }
    return fromMemory();
}

bool PreferenceStore::hasKey(const std::string& key) const { return lookup(key, false).rc == SQLITE_ROW; }

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    Found found = lookup(key, false);
    if (found.rc != SQLITE_ROW) return defaultValue;
    if (found.value.type != SQLITE_INTEGER) {
        reportOnce(key, "preference \"" + key + "\" holds " + describe(found.value.type) +
                            ", not a whole number; read as the default");
        return defaultValue;
    }
    // The file holds 64-bit integers: 2147483647 passes, 2147483648 reads as the default. The cast
    // below therefore cannot change the number.
    if (found.value.integer < INT_MIN || found.value.integer > INT_MAX) {
        reportOnce(key, "preference \"" + key + "\" holds a number beyond 32 bits; read as the default");
        return defaultValue;
    }
    return static_cast<int>(found.value.integer);
}

// Tells an absent key from one that holds something unsuitable and logs nothing for the latter, so
// the caller can choose its own message.
PreferenceStore::TextRead PreferenceStore::readText(const std::string& key, std::size_t maxBytes) const {
    Found found = lookup(key, true);
    TextRead read;
    if (found.rc != SQLITE_ROW) return read;
    if (found.value.type != SQLITE_TEXT) {
        read.kind = TextRead::Kind::OtherType;
        // Two bounds apply: oversized marks a value too long for the store to read, maxBytes is
        // the caller's own. A text of 12 bytes set in this run and read with maxBytes 10 gives
        // TooLong with bytes 12.
        read.heldType = describe(found.value.type);
    } else if (found.value.oversized || found.value.text.size() > maxBytes) {
        read.kind = TextRead::Kind::TooLong;
        read.bytes = found.value.bytes;
    } else {
        read.kind = TextRead::Kind::Text;
        read.text = std::move(found.value.text);
    }
    return read;
}

// An absent key gives the default silently; a value of another type or a text that is too long
// gives it with a warning, once per key.
std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    TextRead read = readText(key, prefs::kMaxValueBytes);
    switch (read.kind) {
        case TextRead::Kind::Absent: return defaultValue;
        case TextRead::Kind::Text: return std::move(read.text);
        case TextRead::Kind::OtherType:
            reportOnce(key, "preference \"" + key + "\" holds " + read.heldType + ", not text; read as the default");
            return defaultValue;
        case TextRead::Kind::TooLong:
            reportOnce(key, "preference \"" + key + "\" holds a text of " + std::to_string(read.bytes) +
                                " bytes, beyond the " + std::to_string(prefs::kMaxValueBytes) +
                                " a read takes; read as the default");
            return defaultValue;
    }
    return defaultValue;
}

bool PreferenceStore::copyValue(const std::string& from, const std::string& to) {
    if (from == to) return true;
    auto known = known_.find(from);
    // The file is the source only if it is connected and holds the newest value of `from`;
    // otherwise known_ is.
    const bool inFileOnly = handles_ && !unwritten_.contains(from);
    if (!inFileOnly) {
        if (known == known_.end()) return true;  // nothing to keep
        // An oversized value has no text in memory, so there is nothing to copy until the file can
        // be reached again.
        if (!writable(known->second)) {
            logError("preference store: \"" + from + "\" cannot be copied to \"" + to +
                     "\" while the file is out of reach; it stays in the file as it is");
            return false;
        }
        set(to, StoredValue(known->second));
        return true;
    }
    sqlite3_stmt* s = handles_->copy.get();
    int rc;
    {
        ResetOnExit reset{s};
        // The statement runs only if both keys were bound; otherwise the binding's own error is
        // the result.
        rc = bindText(s, 1, from);
        if (rc == SQLITE_OK) rc = bindText(s, 2, to);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
    }
    if (rc != SQLITE_DONE) {
        logError("preference store " + file_ + ": copying \"" + from + "\" to \"" + to +
                 "\" failed: " + sqlite3_errmsg(handles_->db.get()) + "; both stay as they are");
        return false;
    }
    ++changes_;
    // Once a row is copied, an older pending value of `to` must not be written over it.
    unwritten_.erase(to);
    if (known != known_.end()) known_.insert_or_assign(to, known->second);
    else known_.erase(to);
    return true;
}

// The value enters known_ before any write is tried, so reads see it even if flush fails; that
// result is therefore not passed on. The counter rises even when the value is the same as before.
void PreferenceStore::set(const std::string& key, StoredValue value) {
    ++changes_;
    known_.insert_or_assign(key, std::move(value));
    unwritten_.insert(key);
    if (batchDepth_ == 0) flush(key);
}

void PreferenceStore::setInt(const std::string& key, int value) {
    StoredValue v;
    v.type = SQLITE_INTEGER;
    v.integer = value;
    set(key, std::move(v));
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    StoredValue v;
    v.type = SQLITE_TEXT;
    v.text = value;
    // The size is kept beside the text because a TooLong answer reports it from here.
    v.bytes = static_cast<sqlite3_int64>(value.size());
    set(key, std::move(v));
}

// Needs a live connection. It leaves unwritten_ as it is, so after a failure all the keys are
// still queued for the next try.
int PreferenceStore::writeUnwritten(std::string& error) const {
    sqlite3* db = handles_->db.get();
    auto failed = [&](int rc) {
        // The message is taken before the rollback, which would replace it.
        error = sqlite3_errmsg(db);
        // A failed statement may have ended the transaction already.
        if (!sqlite3_get_autocommit(db)) stepOnce(handles_->rollback.get());
        return rc;
    };
    int rc = stepOnce(handles_->begin.get());
    if (rc != SQLITE_DONE) return failed(rc);
    sqlite3_stmt* s = handles_->upsert.get();
    for (const std::string& key : unwritten_) {
        const StoredValue& value = known_.at(key);
        // Made anew for each key, so the statement is reset before the next key is bound.
        ResetOnExit reset{s};
        rc = bindText(s, 1, key);
        if (rc == SQLITE_OK) rc = bindValue(s, 2, value);
        if (rc != SQLITE_OK) return failed(rc);
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    rc = stepOnce(handles_->commit.get());
    // A COMMIT that fails because the file is busy leaves the transaction open, so this too goes
    // through the rollback.
    if (rc != SQLITE_DONE) return failed(rc);
    return SQLITE_OK;
}

// Writes all the pending keys, not only the trigger, which serves the log. True means that nothing
// is left to write.
bool PreferenceStore::flush(const std::string& trigger) const {
    if (unwritten_.empty()) return true;
    if (!handles_ && !reconnect()) {
        keepForLater(trigger, lastProblem_);
        return false;
    }
    // The second attempt is for a fresh file: damage in the first replaces the file and goes round
    // again. If recover leaves no connection the loop ends, and damage in the second attempt is
    // treated like other failures, with the changes kept.
    for (int attempt = 0; attempt < 2 && handles_; ++attempt) {
        std::string error;
        const int rc = writeUnwritten(error);
        if (rc == SQLITE_OK) {
            if (outageReported_)
                logInfo("preference store " + file_ + " can be written again; " + std::to_string(unwritten_.size()) +
                        " kept change(s) written");
            outageReported_ = false;
            // Cleared only after the commit and after the log line has used the count. The
            // callback runs last, when the store no longer lists these changes as unwritten.
            unwritten_.clear();
            if (afterCommit_) afterCommit_();
            return true;
        }
        // The values are not lost with the damaged file: they go into the fresh one.
        if (attempt == 0 && sqlite::isDamage(rc)) {
            recover("writing \"" + trigger + "\": " + error);
            continue;
        }
        keepForLater(trigger, error);
        return false;
    }
    // Reached when recover left no connection; startAfresh has already logged why.
    return false;
}

// One line per outage; only the key, since some values are not for a log.
void PreferenceStore::keepForLater(const std::string& trigger, const std::string& error) const {
    if (outageReported_) return;
    outageReported_ = true;
    logError("preference store " + file_ + ": writing \"" + trigger + "\" failed (" + error + "); " + kKeptInMemory);
}

// Goes through flush, so it also tries to reconnect when the file was out of reach.
void PreferenceStore::checkpoint() {
    if (!unwritten_.empty()) flush(std::string(*unwritten_.begin()));
}

std::string PreferenceStore::path() const { return handles_ ? file_ : std::string(); }

}  // namespace engine
