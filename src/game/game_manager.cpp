/*
 * On start, hands the stored language status to the localization service, if there is one.
 */
#include "game/game_manager.h"

#include "engine/runtime/runtime.h"
#include "game/data_manager.h"

void GameManager::start() {
    if (auto* localization = engine::serviceFor<engine::Localization>(*this))
        localization->setCurrentLanguage(DataManager::languageStatus());
}
