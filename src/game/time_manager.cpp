#include "game/time_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

// Seconds beyond an int (or not a number) would not fit the int: they stop at its ends.
int TimeManager::getTime() const {
    if (std::isnan(startTime)) return 0;
    const double seconds = std::clamp<double>(startTime, INT_MIN, INT_MAX);
    return static_cast<int>(engine::roundHalfEven(seconds));
}

void TimeManager::update() { startTime += clock().deltaTime(); }
