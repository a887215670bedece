/*
 * Runs the level checker over one folder and turns its result into two streams and an exit status.
 * Findings and counts are kept apart, so the findings can be piped on by themselves.
 */
#include "app/level_check_command.h"

#include <filesystem>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "game/level_check.h"

namespace fs = std::filesystem;

std::string contentDirOfLevels(const std::string& levelsDir) {
    // Made absolute first, because a bare "levels" has no parent to return: from /work/data it
    // becomes /work/data/levels and gives /work/data.
    fs::path dir = fs::absolute(fs::path(levelsDir)).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();  // "levels/" names the same folder as "levels"
    return dir.parent_path().string();
}

int runLevelCheck(const std::string& levelsDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    if (!fs::is_directory(levelsDir, ec)) {
        err << "rubout: --check-levels: " << levelsDir << " is not a folder\n";
        return 2;
    }
    // The faults are the report; the engine's own lines about them would only repeat them.
    engine::Log quiet;
    quiet.setEchoToStderr(false);
    engine::Log::setCurrent(&quiet);
    LevelFolderCheck check = checkLevelFolder(levelsDir, contentDirOfLevels(levelsDir));
    // The log is a local object, so the engine's pointer to it has to be cleared before this
    // function returns.
    engine::Log::setCurrent(nullptr);
    for (const std::string& line : check.faults) out << engine::escapeForLog(line) << "\n";
    for (const std::string& line : check.warnings) out << engine::escapeForLog(line) << "\n";
    out.flush();
    err << "checked " << check.filesChecked << " level file" << (check.filesChecked == 1 ? "" : "s") << " in "
        << levelsDir << ": ";
    if (check.faults.empty()) err << "no faults\n";
    else
        err << check.faults.size() << " fault" << (check.faults.size() == 1 ? "" : "s") << " in " << check.faultyFiles
            << " file" << (check.faultyFiles == 1 ? "" : "s") << "\n";
    if (!check.warnings.empty())
        err << check.warnings.size() << " design warning" << (check.warnings.size() == 1 ? "" : "s") << "\n";
    return check.faults.empty() ? 0 : 1;
}
