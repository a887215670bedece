#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The durable key-value store: 32-bit ints and texts by key, in the SQLite file
// prefs.sqlite3 of the data folder, table prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL).
// Every set is committed when it returns. A file that cannot be used is moved
// aside, never deleted, and a fresh store takes its place.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Never fails: falls back to a fresh file, then to memory, logging why.
    static std::unique_ptr<PreferenceStore> open(const std::string& dataDir);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool hasKey(const std::string& key) const;
    // Absent keys, and values of another type or out of range, read as the default. Reads never write.
    int getInt(const std::string& key, int defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    const std::string& path() const { return path_; }
    bool inMemory() const { return path_.empty(); }

    struct Db;

private:
    PreferenceStore(std::unique_ptr<Db> db, std::string path);
    void reportFailure(const std::string& what, const std::string& key) const;
    // The stored value of a key when it has the given SQLite type, else the fallback.
    template <class T, class Read>
    T readAs(const std::string& key, int sqliteType, T fallback, Read read) const;

    std::unique_ptr<Db> db_;
    std::string path_;
};

}  // namespace engine
