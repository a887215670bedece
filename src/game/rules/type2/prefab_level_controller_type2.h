#pragma once

#include <memory>

#include "game/rules/prefab_level_controller_common.h"

// Targets may be erased one at a time: each is ticked at the release that erased it,
// and the ticks survive a wrong attempt. A release that erased a part to keep ticks nothing.
class PrefabLevelControllerType2 : public engine::ComponentOf<PrefabLevelControllerType2, PrefabLevelControllerBase> {
public:
    PartList deleteThis;
    PartList dontDeleteThis;
    PartList dontCareThis;
    std::shared_ptr<const engine::GameObject> winPrefab;
    engine::Ref<UIManager> uiManager;
    std::shared_ptr<const engine::GameObject> tick;
    int num = 0;  // targets ticked so far

    void CheckLevelComplete() override;

    void start() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    void placeTick(ErasablePart& part);
};
