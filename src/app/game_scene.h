#pragma once

#include <vector>

#include "engine/core/world.h"
#include "game/level_catalogue.h"

// Builds the game scene: run at start and by every reload.
void assembleGameScene(engine::World& world, const std::vector<LoadedLevel>& catalogue);
