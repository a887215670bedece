#pragma once

#include "engine/core/game_object.h"

namespace engine {

// How an object's picture lies on the screen: its turn in clockwise degrees (as
// SDL wants it) and whether it is mirrored, taken from the whole world rotation
// and scale, so a picture turned half round about the vertical axis shows mirrored.
struct ScreenOrientation {
    float angle = 0;
    bool mirrored = false;  // left and right swapped before the turn
};

ScreenOrientation screenOrientation(const GameObject& object);

}  // namespace engine
