#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"

// The gear's panel: the outside links (the maker's other games, the players' community, the
// game's own store page). Hidden until the gear opens it.
engine::GameObject* buildSettingsPanel(engine::World& world, engine::GameObject* parent);
