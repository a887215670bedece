#pragma once

#include <string>

namespace engine::prefs {

struct MoveAside {
    enum class Outcome { NothingThere, Moved, Failed };
    Outcome outcome = Outcome::NothingThere;
    std::string keptAs;  // the new name of the main file when moved
    std::string error;   // why it failed
};

// Renames an unusable store file, with its -wal, -shm and -journal companions,
// to <file>.corrupt-<UTC time>, never over an earlier such name. Nothing is
// deleted. When the main file or its log cannot be moved, the parts moved so
// far go back (a fresh store at the path would inherit or drop them) and the
// outcome is Failed.
MoveAside moveStoreAside(const std::string& file);

}  // namespace engine::prefs
