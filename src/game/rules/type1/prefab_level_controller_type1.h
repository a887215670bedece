#pragma once

#include <memory>

#include "engine/core/routine.h"
#include "game/rules/prefab_level_controller_common.h"

// The general rule: erase every part of deleteThis, leave dontDeleteThis untouched.
class PrefabLevelControllerType1 : public engine::ComponentOf<PrefabLevelControllerType1, PrefabLevelControllerBase> {
public:
    PartList deleteThis;
    PartList dontDeleteThis;
    PartList dontCareThis;
    std::shared_ptr<const engine::GameObject> winPrefab;
    engine::Ref<UIManager> uiManager;

    void CheckLevelComplete() override;
    // Shows the tutorial hand 10 seconds after level 3 appears.
    engine::Routine guildHandEnable();

    void awake() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    // Every target rubbed, all but one far enough: the fractions as just judged.
    bool oneTargetShort() const;
};
