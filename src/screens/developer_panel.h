#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"

class AdsManager;

// The hidden developer panel above the settings row, its opening gesture on
// the header (the gift at the end of the progress bar confirms, then seven
// presses on the level label open it), and its switches, the no-videos one
// wired into the ads.
void buildDeveloperPanel(engine::World& world, engine::GameObject* screen, AdsManager* ads);
