#include "game/ui_manager.h"

#include "engine/runtime.h"
#include "game/data_manager.h"
#include "game/level_manager.h"

void UIManager::start() { UpdateTextAndUI(); }

void UIManager::UpdateTextAndUI() {
    auto& loc = engine::Runtime::current()->localization;
    if (textLevel) textLevel->text = loc.translate("Level") + " " + std::to_string(DataManager::currentLevel());
    if (textTitle && LevelManager::instance) textTitle->text = loc.translate(LevelManager::instance->currentTerm);
}

// The first step of the end-of-level sequence; the game screen completes it.
void UIManager::WinGameUIEnable() {
    if (NextLevelButton) NextLevelButton->setActive(true);
    if (helpButton) helpButton->setActive(false);
}
