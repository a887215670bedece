#include "devtools/cheat_manager.h"

#include "engine/core/world.h"
#include "game/data_manager.h"

CheatManager* CheatManager::instance = nullptr;

void CheatManager::awake() {
    // A second panel removes itself, and still sets itself up until it goes.
    if (!instance) instance = this;
    else world()->destroy(gameObject());
    if (cheatPanel) cheatPanel->setActive(DataManager::cheatEnableStatus());
    if (noAdsToggle) noAdsToggle->setIsOn(false);
    if (ingameDebugToggle) ingameDebugToggle->setIsOn(false);
}

void CheatManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void CheatManager::CloseCheatPanel() { DataManager::setCheatEnableStatus(false); }
