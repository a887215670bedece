#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/notification.h"
#include "engine/render/sprite.h"

// Feedback that shows the player a touch was felt. None of it changes game state.

// Shakes its object sideways for a moment after a failed attempt, easing out.
class FrameShake : public engine::ComponentOf<FrameShake> {
public:
    float duration = 0.3f;
    float amplitude = 14;  // world units
    float swings = 3;

    // Also what a failed attempt calls.
    void Shake();
    bool shaking() const { return shaking_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void settle();
    engine::Notification::Id subscription_ = 0;
    engine::Vec3 rest_{};
    float elapsed_ = 0;
    bool shaking_ = false;
};

// A small puff at the finger when it rubs over something that cannot be erased
// (the backdrop, a picture already rubbed clean, a finished picture).
class FingerPuff : public engine::ComponentOf<FingerPuff> {
public:
    engine::Ref<engine::Sprite> ring;  // on a child, shown while a puff lasts
    float life = 0.35f;
    float every = 0.3f;     // at most one puff in this many seconds
    float moveToPuff = 40;  // world units the finger must travel for a new puff

    int puffs() const { return puffs_; }

    void lateUpdate() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    void startPuff(engine::Vec3 at);
    double lastPuff_ = -1e9;
    engine::Vec3 lastAt_{};
    float age_ = 1e9f;
    int puffs_ = 0;
};
