#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/catalogue_aside.h"

// Builds the game scene: run at start and by every reload. The sounds come from soundsFolder.
// The level manager takes the catalogue's levels once they are in.
void assembleGameScene(engine::World& world, std::shared_ptr<CatalogueAside> catalogue,
                       const std::string& soundsFolder);
