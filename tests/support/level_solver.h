#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "game/level_catalogue.h"

// Plays a level's solution through the real pointer path, stroke by stroke as the
// autoplay bot plans them (devtools/solution_planner.h): each stroke covers the visible
// pixels of the parts to erase while keeping the brush off the parts that must stay,
// then a release, and tells whether the level counters advanced.
struct SolveResult {
    bool solved = false;  // both counters advanced by exactly one
    int releases = 0;
    std::string detail;  // why it did not work out, for the test's message
};

// Places the level under a holder of its own in the runtime's scene and plays it.
SolveResult solveLevel(engine::Runtime& rt, const LoadedLevel& level);

// Plays the level that the game's level holder shows now (LevelManager's first child).
SolveResult solveCurrentLevel(engine::Runtime& rt);

// Plays the level whose root is levelRoot; its parent holds the phases that follow.
SolveResult solveLevelAt(engine::Runtime& rt, engine::GameObject& levelRoot);
