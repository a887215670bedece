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
    std::string text;
};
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
