#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

class UIManager;

// The sound manager with its clips (from soundsFolder), its two buttons on the
// settings row, and the rubbing loop.
void buildSound(engine::World& world, engine::GameObject* screen, UIManager& ui, int order,
                const std::string& soundsFolder);

// Feedback of the level area: the shake after a failed attempt (on the level
// holder) and the puff at a finger that rubs over nothing erasable.
void buildTouchFeedback(engine::World& world, engine::GameObject* levelHolder, const std::string& soundsFolder);
