#pragma once

#include "engine/core/component.h"
#include "game/level_manager.h"

// On the next-level button: its press goes on to the next level.
class NextLevelButton : public engine::ComponentOf<NextLevelButton> {
public:
    engine::Ref<LevelManager> levelManager;
    void OnPress();
};

// On the restart control: reloads the whole game scene.
class RestartButton : public engine::ComponentOf<RestartButton> {
public:
    void Restart();
};
