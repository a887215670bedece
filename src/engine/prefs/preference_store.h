#pragma once

#include <memory>
#include <set>
#include <string>

namespace engine {

// The durable key-value store: 32-bit ints and texts by key, in the SQLite file
// prefs.sqlite3 of the data folder, table prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL).
// Every set is committed when it returns. A file that cannot be used is moved
// aside, never deleted, and a fresh store takes its place; when not even that
// works the values live in memory for the run. Main thread only.
class PreferenceStore {
    struct Private {
        explicit Private() = default;
    };

public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Never fails: falls back to a fresh file, then to memory, logging why.
    static std::unique_ptr<PreferenceStore> open(const std::string& dataDir);

    PreferenceStore(Private, std::string file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool hasKey(const std::string& key) const;
    // Absent keys, and values of another type or beyond 32 bits, read as the default. Reads never write.
    int getInt(const std::string& key, int defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    // Failures (a full disk, say) are logged with the key; the game goes on.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    // The store file, or "" while the values live in memory.
    std::string path() const;
    bool inMemory() const { return inMemory_; }

private:
    struct Handles;
    struct Found;

    // Null when the file (or memory, for "") cannot serve; then problem says why and
    // leaveAlone whether the file is sound but out of reach (busy, disk full).
    static std::unique_ptr<Handles> attach(const std::string& file, std::string& problem, bool& leaveAlone);
    void connect();
    void startAfresh(const std::string& problem) const;
    void useMemory() const;
    void recover(const std::string& problem) const;
    Found lookup(const std::string& key, bool wantText) const;
    template <typename Bind>
    void write(const std::string& key, Bind bindValue);
    void reportOnce(const std::string& key, const std::string& line) const;

    std::string file_;
    // A damaged file found by a read is replaced there and then, so reads too may swap the connection.
    mutable std::unique_ptr<Handles> handles_;
    mutable bool inMemory_ = false;
    mutable std::set<std::string> reportedKeys_;
};

}  // namespace engine
