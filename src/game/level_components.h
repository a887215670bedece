#pragma once

#include <string>

#include "engine/core/result.h"
#include "game/level_catalogue.h"
#include "game/level_format.h"

// Adds every component type that level files may name.
void registerGameComponents(ComponentRegistry& registry);

// Checks that reach across the trees of one file, once every component is read: each
// next phase carries a phase rule and every chain of phases ends in a final phase.
// Fails with "<file>: <field>: <what>" for a level that cannot be played. A refused
// chain is cut so that the level's trees can be freed.
engine::Result<void> checkLevelRules(LoadedLevel& level);

// The catalogue without the levels that checkLevelRules refuses (each refusal is logged).
std::vector<LoadedLevel> withPlayableRules(std::vector<LoadedLevel> levels, engine::Log& log = engine::Log::current());
