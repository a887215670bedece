#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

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

// A hand that shows the gesture: it rubs along its swipe and back, again and again, and
// steps out of sight while a finger is down so that it never covers the player's own.
class SwipingHand : public engine::ComponentOf<SwipingHand> {
public:
    engine::Vec2 swipe{0, 0};  // world units from its place to the end of the stroke
    float seconds = 0.8f;      // one way
    float rest = 0.5f;         // between strokes

    // Where along the swipe the hand is at time t since it appeared: 0 at its place, 1 at the end.
    float stroke(float t) const;
    bool hidden() const { return hidden_; }

    void start() override;
    void update() override;

private:
    void setSeen(bool seen);
    engine::Vec3 place_{};
    float elapsed_ = 0;
    bool hidden_ = false;
};

// On a hand picture inside a level: the hand shows on the first five levels only.
class DeactiveHandPrefab : public engine::ComponentOf<DeactiveHandPrefab> {
public:
    void start() override;
};
