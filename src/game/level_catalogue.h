#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/result.h"
#include "game/level_format.h"
#include "game/level_manager.h"

// One level file, read: the level's template, its title term and its named templates.
struct LoadedLevel {
    std::string file;
    Level entry;
    std::map<std::string, std::shared_ptr<engine::GameObject>> templates;
    bool everythingGoes = false;  // the title asks the player to rub everything away
};

// The error reads "<file>: <field>: <what>" when the file is unusable.
using LevelReadResult = engine::Result<LoadedLevel>;

// For a level that is thrown away: breaks the links between its trees (a component may
// name the template it stands in), so that they are freed.
void releaseLevel(LoadedLevel& level);

// A single file is read with the trial drawing of its erasable pictures unless told otherwise.
LevelReadResult readLevelText(const std::string& jsonText, const std::string& fileName, const std::string& dataDir,
                              const ComponentRegistry& registry, const LevelReading& reading = {});
LevelReadResult readLevelFile(const std::string& path, const std::string& dataDir, const ComponentRegistry& registry,
                              const LevelReading& reading = {});

// The level files of a folder (every *.json), in file-name order, or why the folder cannot be listed.
engine::Result<std::vector<std::string>> levelFilesIn(const std::string& levelsDir);

// Every *.json file of the folder, in file-name order. Faulty files are logged and skipped;
// an empty catalogue is logged as an error. This is the game's start, so pictures are
// checked by their headers only: `--check-levels` draws them.
std::vector<LoadedLevel> loadLevelCatalogue(const std::string& levelsDir, const std::string& dataDir,
                                            const ComponentRegistry& registry,
                                            PictureCheck pictureCheck = PictureCheck::HeaderOnly,
                                            engine::Log& log = engine::Log::current());
