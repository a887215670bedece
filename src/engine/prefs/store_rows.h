#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/prefs/sqlite_handles.h"

namespace engine::prefs {

// One value as the store file holds it.
struct StoredValue {
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_TEXT, or an odd kind found in the file
    sqlite3_int64 integer = 0;
    double real = 0;   // an SQLITE_FLOAT
    std::string text;  // an SQLITE_TEXT, or the bytes of an SQLITE_BLOB
    // A text or blob beyond the bound it was read with: sized, never read, so
    // only the file holds it.
    bool oversized = false;
    sqlite3_int64 bytes = 0;  // the size of a text or blob in the file

    bool operator==(const StoredValue&) const = default;
};

// Texts and blobs beyond this are not brought into memory by any read.
inline constexpr std::size_t kMaxValueBytes = 4 << 20;

// The columns a bounded read of the value selects, in this order, after any before them.
inline constexpr const char* kValueColumns =
    "typeof(value), CASE WHEN typeof(value) IN ('integer', 'real') THEN value END, rowid";

// The value of the row that statement s stands on, whose bounded value columns
// start at `first`: a text or blob is read through SQLite's blob handle, so one
// beyond maxBytes costs its size only. An SQLite result code.
int readBoundedValue(sqlite3* db, sqlite3_stmt* s, int first, std::size_t maxBytes, StoredValue& out);
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

struct RowsRead {
    int rc = SQLITE_OK;   // SQLITE_OK when every row was read
    std::string problem;  // what went wrong, for the log
};

// Every row of the prefs table of an open store.
RowsRead readAllRows(sqlite3* db, StoredValues& out);

// The rows of a store that cannot be opened for writing (a full disk, a
// read-only file or folder), read without writing anything next to it.
RowsRead readRowsReadOnly(const std::string& file, StoredValues& out);

}  // namespace engine::prefs
