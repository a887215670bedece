#pragma once

#include <string>

#include "engine/prefs/sqlite_handles.h"

namespace engine::prefs {

enum class OpenVerdict {
    Usable,
    FileUnusable,  // the file itself is bad: it is to be moved aside
    Unavailable,   // busy, out of memory or out of space: the file is to be left alone
};

struct OpenedStore {
    OpenVerdict verdict = OpenVerdict::Unavailable;
    sqlite::Connection db;  // set when usable
    std::string problem;    // what was wrong, for the log
};

// Opens the store file, checks it is a sound database with the prefs table as
// we lay it out, and makes it ready for committed writes. An empty path opens
// a store in memory. Nothing is written to a file that fails the checks.
OpenedStore openStoreFile(const std::string& file);

// Whether a failure of a statement leaves the file to be moved aside.
OpenVerdict verdictFor(int resultCode);

}  // namespace engine::prefs
