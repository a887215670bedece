#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class World;
}

// The tutorial hand: the first child of the scene object named "Help Button".
class TutorialHand {
public:
    static engine::GameObject* find(const engine::World& world);
    static void Show(const engine::World& world);
    static void Hide(const engine::World& world);
};

// On a hand picture inside a level: the hand shows on the first five levels only.
class DeactiveHandPrefab : public engine::ComponentOf<DeactiveHandPrefab> {
public:
    void start() override;
};
