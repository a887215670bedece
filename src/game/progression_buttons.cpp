/*
 * Turns button presses into a level change or a reload.
 */
#include "game/progression_buttons.h"

#include "engine/core/world.h"

void NextLevelButton::OnPress() {
    if (levelManager) levelManager->NextLevel();
}

void RestartButton::Restart() { world()->requestReload(); }
