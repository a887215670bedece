#include "devtools/cheat_manager.h"

#include "engine/core/world.h"
#include "game/data_manager.h"

void CheatManager::awake() {
    // A second panel, already on its way out, still sets itself up until it goes.
    if (cheatPanel) cheatPanel->setActive(DataManager::cheatEnableStatus());
    if (noAdsToggle) noAdsToggle->setIsOn(false);
    if (ingameDebugToggle) ingameDebugToggle->setIsOn(false);
}

void CheatManager::CloseCheatPanel() { DataManager::setCheatEnableStatus(false); }
