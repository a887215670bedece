#include "engine/prefs/store_move_aside.h"

#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "engine/core/log.h"

namespace engine::prefs {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// A name that none of the file's parts would overwrite: rename replaces an existing target.
std::string freeAsideName(const std::string& file) {
    std::string base = file + ".corrupt-" + utcStamp();
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = exists(candidate);
        for (const char* extra : kCompanions) taken = taken || exists(candidate + extra);
        if (!taken) return candidate;
    }
}

}  // namespace

MoveAside moveStoreAside(const std::string& file) {
    MoveAside out;
    std::vector<std::string> parts;  // suffixes of the parts present, main file first
    for (const char* extra : {"", "-wal", "-journal", "-shm"})
        if (exists(file + extra)) parts.push_back(extra);
    if (parts.empty()) return out;

    std::string aside = freeAsideName(file);
    std::vector<std::string> moved;
    for (const std::string& extra : parts) {
        std::error_code ec;
        fs::rename(file + extra, aside + extra, ec);
        if (!ec) {
            moved.push_back(extra);
            continue;
        }
        // A stale -shm is rebuilt by the next opener, but a log or journal left
        // behind would be dropped or replayed by a fresh store at this path, so
        // the parts go back together.
        if (extra == "-shm") {
            logWarning("cannot move " + file + extra + " aside: " + ec.message());
            continue;
        }
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code back;
            fs::rename(aside + *it, file + *it, back);
            if (back) logError("cannot put " + aside + *it + " back: " + back.message());
        }
        out.outcome = MoveAside::Outcome::Failed;
        out.error = "cannot rename " + file + extra + ": " + ec.message();
        return out;
    }
    out.outcome = MoveAside::Outcome::Moved;
    out.keptAs = aside;
    return out;
}

}  // namespace engine::prefs
