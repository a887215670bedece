#include "game/level_components.h"

// Pictures are read by the loader itself; the level rules register here as they land.
void registerGameComponents(ComponentRegistry&) {}
