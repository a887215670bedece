#include "game/game_manager.h"

#include "engine/runtime.h"
#include "game/data_manager.h"

void GameManager::start() {
    engine::Runtime::current()->localization.setCurrentLanguage(DataManager::languageStatus());
}
