/*
 * Places one level at a time under the holder object and has pictures decoded before they are
 * needed. The catalogue may come late: levelsArrived or waitForLevels moves it from levelsToCome
 * into level, and the loading and picture methods then read level alone. LoadLevel removes the old
 * tree, instantiates the entry's template and then tells the UI, while NextLevel logs a pass
 * before it loads. Level numbers start at 1 and go through catalogueIndex, which wraps past the
 * end.
 */
#include "game/level_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/erase/erasable_surface.h"
#include "engine/erase/svg_drawing.h"
#include "engine/platform/milestones.h"
#include "game/catalogue_aside.h"
#include "game/data_manager.h"
#include "game/level_pictures.h"
#include "game/rules/rule_set.h"
#include "game/time_manager.h"
#include "game/ui_manager.h"
#include "net/log_manager.h"

namespace {

// Starts decoding the erasable pictures of a level tree and of its next phases.
void preparePictures(const engine::GameObject& root, bool laterPhasesOnly) {
    std::vector<const engine::GameObject*> trees{&root};
    // The list grows while it is walked, so the loop goes by index: push_back may move the storage
    // and leave iterators dangling. At most 16 trees are asked for a next phase, and the search
    // below stops a chain that leads back to a phase already listed.
    for (size_t i = 0; i < trees.size() && i < 16; ++i) {
        RuleSet::Judging rule = gameRules().judgingRuleOn(*trees[i]);
        const engine::GameObject* next = rule ? rule.descriptor->nextPhase(*rule.component) : nullptr;
        if (next && std::find(trees.begin(), trees.end(), next) == trees.end()) trees.push_back(next);
    }
    // The root sits at index 0, so laterPhasesOnly drops just that tree, which LoadLevel has
    // already instantiated.
    std::vector<const engine::GameObject*> todo(trees.begin() + (laterPhasesOnly ? 1 : 0), trees.end());
    while (!todo.empty()) {
        const engine::GameObject* o = todo.back();
        todo.pop_back();
        if (auto* s = const_cast<engine::GameObject*>(o)->getComponent<engine::ErasableSurface>()) s->preparePicture();
        for (auto& child : o->children()) todo.push_back(child.get());
    }
}

}  // namespace

size_t LevelManager::catalogueIndex(int levelNumber, size_t count) {
    // A count of 0 would make the modulo below divide by zero. The 0 returned then names no real
    // entry, so a caller must rule out an empty catalogue before indexing with it.
    if (count == 0 || levelNumber < 1) return 0;
    auto n = static_cast<size_t>(levelNumber);
    // With 5 entries, level 5 gives index 4, level 6 gives (6 - 1) % 5 = 0 and level 7 gives 1.
    return n <= count ? n - 1 : (n - 1) % count;
}

void LevelManager::LoadLevel(int levelNumber) {
    engine::GameObject* holder = gameObject();
    // This comes before the catalogue is looked at, so the old level goes even when there is none
    // to put in its place.
    if (holder->childCount() > 0) world()->destroy(holder->child(0));
    if (level.empty()) {
        engine::logError("the level catalogue is empty: no level to load");
        currentTerm.clear();
    } else {
        if (levelNumber < 1) {
            engine::logWarning("level number " + std::to_string(levelNumber) + " is below 1; loading the first level");
            // Corrected here and not left to catalogueIndex, because levelNumber + 1 is used
            // below: a 0 becomes 1, and the level prepared next is then 2.
            levelNumber = 1;
        }
        const Level& entry = level[catalogueIndex(levelNumber, level.size())];
        if (entry.levelPrefab) {
            world()->instantiate(*entry.levelPrefab, holder, true);
            // The later phases of this level and the next level decode while this one is played.
            preparePictures(*entry.levelPrefab, true);
            // Past the last entry this wraps: with 5 entries, playing level 5 prepares entry 0.
            // Here the whole tree is prepared, since nothing of that level is in the world yet.
            const Level& next = level[catalogueIndex(levelNumber + 1, level.size())];
            if (next.levelPrefab) preparePictures(*next.levelPrefab, false);
        } else {
            engine::logError("level " + std::to_string(levelNumber) + " has no template");
        }
        // Set even when the entry has no template, and before the UI is told, so a UI that reads
        // it finds the new title.
        currentTerm = entry.titleTerm;
        engine::markMilestone("FirstLevelDrawn");
    }
    if (uiManager) {
        uiManager->LevelPlaced();
        uiManager->UpdateTextAndUI();
    }
    if (TimeManager::instance) TimeManager::instance->startTime = 0;
}

bool LevelManager::levelsArrived() {
    if (!levelsToCome) return true;
    if (!levelsToCome->arrived()) return false;
    // The entries are copied out before reset() lets go of the catalogue they are read from. The
    // reset also makes later calls return true at once, without filling level again.
    level.clear();
    for (const LoadedLevel& l : levelsToCome->levels()) level.push_back(l.entry);
    levelsToCome.reset();
    return true;
}

void LevelManager::waitForLevels() {
    // Called for its waiting alone, the result is dropped; levelsArrived then does the actual
    // taking over.
    if (levelsToCome) levelsToCome->levels();
    levelsArrived();
}

void LevelManager::preparePicturesFrom(int levelNumber) const {
    engine::prepareSvgPictures(picturesInPlayOrder(level, levelNumber));
}

bool LevelManager::picturesReady(int levelNumber) const {
    // An empty catalogue counts as ready, or the loading loop that polls this would never end. The
    // test also keeps the index from being used on an empty vector.
    return level.empty() || engine::svgPicturesReady(level[catalogueIndex(levelNumber, level.size())].pictures);
}

void LevelManager::NextLevel() {
    int levelNumber = DataManager::currentLevel();
    int duration = TimeManager::instance ? TimeManager::instance->getTime() : 0;
    LogManager::LogLevel(levelNumber, LevelDifficulty::Easy, duration, PassLevelStatus::Pass, "storymode");
    // Nothing here adds to the level number: what is loaded is whatever DataManager reports once
    // the result is logged.
    LoadLevel(DataManager::currentLevel());
}
