#pragma once

#include "engine/core/game_object.h"

// The canvas follows the screen's shape: tall phones scale by width, tablets by height.
void fitCanvasToScreen(engine::GameObject* canvas);
