#pragma once

#include "game/level_format.h"

// Adds every component type that level files may name.
void registerGameComponents(ComponentRegistry& registry);
