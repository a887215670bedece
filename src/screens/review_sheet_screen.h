#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"

// The desktop's stand-in for the store's review screen, above the popups:
// five stars, a comment, send or not now. Hidden until a review flow shows it.
void buildReviewSheet(engine::World& world, engine::GameObject* screen);
