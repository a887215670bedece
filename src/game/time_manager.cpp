#include "game/time_manager.h"

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

TimeManager* TimeManager::instance = nullptr;

int TimeManager::getTime() const { return static_cast<int>(engine::roundHalfEven(startTime)); }

void TimeManager::awake() {
    if (instance) {
        world()->destroy(gameObject());
        return;
    }
    instance = this;
}

void TimeManager::update() { startTime += clock().deltaTime(); }

void TimeManager::onDestroy() {
    if (instance == this) instance = nullptr;
}
