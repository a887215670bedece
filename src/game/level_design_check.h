#pragma once

#include <string>
#include <vector>

#include "game/level_catalogue.h"

// Design faults of a level that loads: each is what a "warning: <file>: <what>" line says.
//   "solved by rubbing everything": one stroke over the whole picture, then a tap, solves
//   the level (or one of its phases);
//   "no part must stay": a rule of type 1, 2 or 3 (or a phase) protects no part.
// A level whose title asks for everything to go ("everythingGoes") is not warned about.
struct LevelDesignOptions {
    bool tutorial = false;  // the first levels teach the gesture on a picture with nothing to keep
};

std::vector<std::string> levelDesignWarnings(const LoadedLevel& level, LevelDesignOptions options = {});
