#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The hidden gesture that opens the developer panel: after a press of the
// confirming control, the seventh press of the gesture control (or any later
// one) shows the panel and keeps it open across restarts.
class CheatEnableScript : public engine::ComponentOf<CheatEnableScript> {
public:
    int i = 6;  // presses still to come, less one
    bool isCheatConfirm = false;

    void enableCheat(engine::GameObject* go);
    void CheatConfirm();

    void start() override;
};
