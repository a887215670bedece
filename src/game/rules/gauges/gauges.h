#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/erasable_part.h"

// A scale under two loaves: the needle and the weight follow the bread erased.
class PrefabLevelControllerLevel18Plugin : public engine::ComponentOf<PrefabLevelControllerLevel18Plugin> {
public:
    engine::Ref<ErasablePart> breadSmall;
    engine::Ref<ErasablePart> breadBig;
    engine::Ref<engine::GameObject> number;  // carries the text
    engine::Ref<engine::GameObject> kim;     // the needle
    float percent = 0;

    // Late in the frame, after the surfaces erased.
    void lateUpdate() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    void recompute();
};

// A needle that follows how much of the cloth is erased.
class PrefabLevelControllerNewLevel3Plugin : public engine::ComponentOf<PrefabLevelControllerNewLevel3Plugin> {
public:
    engine::Ref<ErasablePart> cloth;
    engine::Ref<engine::GameObject> kim;
    float percent = 0;

    void lateUpdate() override;
    void remapReferences(const engine::CloneMap& map) override;
};
