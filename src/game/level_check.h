#pragma once

#include <string>
#include <vector>

#include "engine/i18n/localization.h"
#include "game/level_format.h"

// The designer's check of level files: what the catalogue refuses at start (the same reading
// and rule checks), and beyond that every picture decoded at its drawn size, every erasable
// picture showing something, and the title translated into every language.
// Each fault is one line "<file>: <field>: <what>".
std::vector<std::string> checkLevelFile(const std::string& path, const std::string& dataDir,
                                        const ComponentRegistry& registry, engine::Localization& translations,
                                        std::vector<std::string>* warnings = nullptr, bool tutorial = false);

struct LevelFolderCheck {
    int filesChecked = 0;
    int faultyFiles = 0;
    std::vector<std::string> faults;
    // Design faults of levels that load, each "warning: <file>: <what>"; they do not make a level faulty.
    std::vector<std::string> warnings;
};

// Every level file of levelsDir; pictures and translations are looked up under dataDir
// (translations in dataDir/i18n). A folder without level files is a fault too. The first
// kTutorialLevels files teach the gesture and are not warned about.
inline constexpr int kTutorialLevels = 3;
LevelFolderCheck checkLevelFolder(const std::string& levelsDir, const std::string& dataDir);

// The picture that replaces a level once it is solved (through every phase of a phased level);
// null when the level has none.
const engine::GameObject* winPictureOf(const engine::GameObject& levelRoot);
