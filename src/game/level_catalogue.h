#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level_format.h"
#include "game/level_manager.h"

// One level file, read: the level's template, its title term and its named templates.
struct LoadedLevel {
    std::string file;
    Level entry;
    std::map<std::string, std::shared_ptr<engine::GameObject>> templates;
};

struct LevelReadResult {
    std::optional<LoadedLevel> level;
    std::string error;  // "<file>: <field>: <what>" when the file is unusable
};

LevelReadResult readLevelText(const std::string& jsonText, const std::string& fileName, const std::string& dataDir,
                              const ComponentRegistry& registry);
LevelReadResult readLevelFile(const std::string& path, const std::string& dataDir, const ComponentRegistry& registry);

// The level files of a folder (every *.json), in file-name order; error names a folder that cannot be listed.
std::vector<std::string> levelFilesIn(const std::string& levelsDir, std::string& error);

// Every *.json file of the folder, in file-name order. Faulty files are logged and skipped;
// an empty catalogue is logged as an error.
std::vector<LoadedLevel> loadLevelCatalogue(const std::string& levelsDir, const std::string& dataDir,
                                            const ComponentRegistry& registry);
