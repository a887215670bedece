#include "game/level_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data_manager.h"
#include "game/time_manager.h"
#include "game/ui_manager.h"
#include "net/log_manager.h"

LevelManager* LevelManager::instance = nullptr;

size_t LevelManager::catalogueIndex(int levelNumber, size_t count) {
    if (count == 0 || levelNumber < 1) return 0;
    auto n = static_cast<size_t>(levelNumber);
    return n <= count ? n - 1 : (n - 1) % count;
}

void LevelManager::LoadLevel(int levelNumber) {
    engine::GameObject* holder = gameObject();
    if (holder->childCount() > 0) world()->destroy(holder->child(0));
    if (level.empty()) {
        engine::logError("the level catalogue is empty: no level to load");
        currentTerm.clear();
    } else {
        if (levelNumber < 1) {
            engine::logWarning("level number " + std::to_string(levelNumber) + " is below 1; loading the first level");
            levelNumber = 1;
        }
        const Level& entry = level[catalogueIndex(levelNumber, level.size())];
        if (entry.levelPrefab) {
            world()->instantiate(*entry.levelPrefab, holder, true);
        } else {
            engine::logError("level " + std::to_string(levelNumber) + " has no template");
        }
        currentTerm = entry.titleTerm;
    }
    if (uiManager) uiManager->UpdateTextAndUI();
    if (TimeManager::instance) TimeManager::instance->startTime = 0;
}

void LevelManager::NextLevel() {
    int levelNumber = DataManager::currentLevel();
    int duration = TimeManager::instance ? TimeManager::instance->getTime() : 0;
    LogManager::LogLevel(levelNumber, LevelDifficulty::Easy, duration, PassLevelStatus::Pass, "storymode");
    LoadLevel(DataManager::currentLevel());
}

void LevelManager::awake() {
    if (instance) {
        world()->destroy(gameObject());
        return;
    }
    instance = this;
}

void LevelManager::onDestroy() {
    if (instance == this) instance = nullptr;
}
