#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/store_opening.h"
#include "engine/prefs/store_rows.h"

namespace engine {

// The durable key-value store: 32-bit ints and texts by key, in the SQLite file
// prefs.sqlite3 of the data folder, table prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL).
// Every set is committed when it returns, unless the file cannot be written
// just then (locked, disk full, read-only, I/O error): the change is kept in
// memory, reads see it, and it is written at the next set or checkpoint that
// finds the file writable again. Only a file whose content is proven unusable
// is moved aside, never deleted, and a fresh store takes its place with every
// value the run knows. Main thread only; no call waits for a lock.
class PreferenceStore {
    struct Private {
        explicit Private() = default;
    };

public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Runs after every committed write, before the set that made it returns: where a
    // commit alone does not make the file durable (a browser's storage), it does.
    using AfterCommit = std::function<void()>;

    // Never fails: logs why the file cannot be used and goes on with what it could read.
    static std::unique_ptr<PreferenceStore> open(const std::string& dataDir, AfterCommit afterCommit = {});

    PreferenceStore(Private, std::string file);
    // Writes what is still kept in memory, or says in the log that it cannot.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool hasKey(const std::string& key) const;
    // Absent keys, and values of another type or beyond 32 bits, read as the default. Reads never write.
    int getInt(const std::string& key, int defaultValue) const;
    // A text beyond kMaxValueBytes reads as the default too, and is never brought into memory.
    std::string getString(const std::string& key, const std::string& defaultValue) const;

    // A text read through a bound of its own.
    struct TextRead {
        enum class Kind { Absent, Text, TooLong, OtherType };
        Kind kind = Kind::Absent;
        std::string text;        // the text, when kind is Text
        std::int64_t bytes = 0;  // its size in the file, when kind is TooLong
        std::string heldType;    // what the key holds instead, when kind is OtherType
    };
    TextRead readText(const std::string& key, std::size_t maxBytes) const;

    // Copies the value under `from`, whatever it is, byte for byte to `to`
    // (replacing what `to` held), without bringing a long one into memory.
    // False, with a log line, when it cannot be copied now.
    bool copyValue(const std::string& from, const std::string& to);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    // While a batch lives, sets only change what reads see; when the last
    // batch ends they are written in one transaction, all or none.
    class [[nodiscard]] Batch {
    public:
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& store_;
    };
    Batch batch() { return Batch(*this); }

    // Retries the changes kept in memory; nothing to do when there are none.
    void checkpoint();
    // Changes that reads see but the file does not hold yet.
    std::size_t unwrittenChanges() const { return unwritten_.size(); }

    // Counts of the sets so far and of the reads that went to the file: a
    // reader that keeps a value needs to read again only after a set.
    std::uint64_t changes() const { return changes_; }
    std::uint64_t fileReads() const { return fileReads_; }

    // The store file, or "" while no file can be written and the values live in memory.
    std::string path() const;
    bool inMemory() const { return !handles_; }

private:
    struct Handles;
    struct Found;

    // Null when the file cannot serve; then problem says why and verdict whether it is to go aside.
    static std::unique_ptr<Handles> attach(const std::string& file, std::string& problem, prefs::OpenVerdict& verdict);
    void connect();
    bool reconnect() const;
    void startAfresh(const std::string& problem) const;
    void recover(const std::string& problem) const;
    Found lookup(const std::string& key, bool wantText) const;
    void set(const std::string& key, prefs::StoredValue value);
    bool flush(const std::string& trigger) const;
    int writeUnwritten(std::string& error) const;
    void keepForLater(const std::string& trigger, const std::string& error) const;
    void reportOnce(const std::string& key, const std::string& line) const;

    std::string file_;
    AfterCommit afterCommit_;
    // A damaged file found by a read is replaced there and then, so reads too may swap the connection.
    mutable std::unique_ptr<Handles> handles_;
    // Every value as last read or set: what reads fall back on when the file cannot be read.
    mutable prefs::StoredValues known_;
    // Keys whose value in known_ the file does not hold yet.
    mutable std::set<std::string, std::less<>> unwritten_;
    int batchDepth_ = 0;
    std::uint64_t changes_ = 0;
    mutable std::uint64_t fileReads_ = 0;
    mutable bool outageReported_ = false;
    // A file that is unusable but could not be moved aside is not tried again.
    mutable bool stuck_ = false;
    mutable std::string lastProblem_;
    mutable std::set<std::string> reportedKeys_;
};

}  // namespace engine
