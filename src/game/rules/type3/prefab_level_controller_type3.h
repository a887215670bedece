#pragma once

#include <memory>

#include "game/rules/prefab_level_controller_common.h"

// A level made of phases: each solved phase is replaced by the next one, until the final phase.
class PrefabLevelControllerType3 : public engine::ComponentOf<PrefabLevelControllerType3, PrefabLevelControllerBase> {
public:
    PartList deleteThis;
    PartList dontDeleteThis;
    PartList dontCareThis;
    std::shared_ptr<const engine::GameObject> nextPhasePrefab;
    bool isThisFinalPhase = false;
    std::shared_ptr<const engine::GameObject> winPrefab;
    engine::Ref<UIManager> uiManager;

    void CheckLevelComplete() override;

    void start() override;
    void remapReferences(const engine::CloneMap& map) override;
};
