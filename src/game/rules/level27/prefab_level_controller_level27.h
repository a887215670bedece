#pragma once

#include <memory>

#include "game/rules/prefab_level_controller_common.h"

// Erase exactly one of the candidates; the others are replaced by a clone of go.
class PrefabLevelControllerLevel27
    : public engine::ComponentOf<PrefabLevelControllerLevel27, PrefabLevelControllerBase> {
public:
    PartList deleteOneOfThis;
    std::shared_ptr<const engine::GameObject> go;
    engine::Ref<engine::GameObject> emojiParticle;
    engine::Ref<UIManager> uiManager;
    std::shared_ptr<const engine::GameObject> winPrefab;

    void CheckLevelComplete() override;

    void start() override;
    void remapReferences(const engine::CloneMap& map) override;
};
