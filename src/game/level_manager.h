#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"

class CatalogueAside;
class UIManager;

// One catalogue entry.
struct Level {
    std::shared_ptr<const engine::GameObject> levelPrefab;
    std::string titleTerm;
    std::vector<std::string> pictures;  // its files, for a platform that decodes them ahead
};

// Places one level at a time under its own object, the level holder.
class LevelManager : public engine::SingleInstance<LevelManager, engine::Newcomer::removesItsObject> {
public:
    static constexpr engine::InstanceSlot<LevelManager>& instance = slot;

    engine::Ref<UIManager> uiManager;
    std::vector<Level> level;  // play order; entry 0 is level 1
    std::string currentTerm;
    // The catalogue that `level` comes from, while it may still be read; none when `level` is all.
    std::shared_ptr<CatalogueAside> levelsToCome;

    // Catalogue entry of a level number: the catalogue repeats for ever.
    static size_t catalogueIndex(int levelNumber, size_t count);

    void LoadLevel(int levelNumber);
    void NextLevel();

    // Never waits: true once `level` holds the catalogue, taking its levels when they just came.
    bool levelsArrived();
    // Waits for the catalogue: for a fixed-step run, whose frames must not depend on the machine's speed.
    void waitForLevels();

    // Asks the platform to get every level's pictures ready, in play order from this level on.
    void preparePicturesFrom(int levelNumber) const;
    // Whether this level's pictures can be drawn at once; if not, they are asked for first.
    bool picturesReady(int levelNumber) const;
};
