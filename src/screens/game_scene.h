#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/level_catalogue.h"

// Builds the game scene: run at start and by every reload. The sounds come from soundsFolder.
void assembleGameScene(engine::World& world, const std::vector<LoadedLevel>& catalogue,
                       const std::string& soundsFolder);
