#pragma once

#include <memory>
#include <string>

#include "game/rules/prefab_level_controller_common.h"

// A poll: one or two options erased answer it; the answer goes to analytics.
class PrefabLevelControllerLevel40
    : public engine::ComponentOf<PrefabLevelControllerLevel40, PrefabLevelControllerBase> {
public:
    engine::Ref<engine::GameObject> emojiParticalSystem;
    PartList deleteThis;  // the options
    std::shared_ptr<const engine::GameObject> winPrefab;
    engine::Ref<UIManager> uiManager;

    void CheckLevelComplete() override;

    void start() override;
    void remapReferences(const engine::CloneMap& map) override;
};
