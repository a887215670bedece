#include "game/progression_buttons.h"

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"

void NextLevelButton::OnPress() {
    if (levelManager) levelManager->NextLevel();
}

void RestartButton::Restart() { world()->requestReload(); }

void GameManager::start() {
    if (auto* localization = engine::serviceFor<engine::Localization>(*this))
        localization->setCurrentLanguage(DataManager::languageStatus());
}
