#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"

class UIManager;

// The popups of the game screen that follow a win (rating, more games, gift
// offer, first gift with its thank-you and gallery screens) and the
// no-connection notice; wires them into the game screen's fields.
void buildEndOfLevelPopups(engine::World& world, engine::GameObject* parent, UIManager& screen);
void buildConnectivityNotice(engine::World& world, engine::GameObject* parent, UIManager& screen);
