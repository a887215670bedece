#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/notification.h"
#include "engine/render/sprite.h"
#include "game/erasable_part.h"

#include <string>
#include <vector>

namespace engine {
class ErasableSurface;
}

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

// After a failed attempt, each part that had to stay and was rubbed comes back red with a
// cross over it, then fades to its own colours: the player sees which part was wrong.
class WrongPartFlash : public engine::ComponentOf<WrongPartFlash> {
public:
    std::string crossPicture;
    float holdSeconds = 0.45f;  // fully red
    float fadeSeconds = 0.4f;   // back to its own colours
    engine::Color red{1, 0.22f, 0.2f, 1};

    // Flashes every part that is still there.
    void Flash(const std::vector<engine::Ref<ErasablePart>>& parts);
    int flashing() const { return static_cast<int>(flashes_.size()); }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Flash_ {
        engine::Ref<engine::ErasableSurface> surface;
        engine::Color own;
        engine::Ref<engine::GameObject> cross;
    };
    void finish(Flash_& f);
    std::vector<Flash_> flashes_;
    float elapsed_ = 0;
    engine::Notification::Id subscription_ = 0;
};

// When a phase gives way to the next, a sparkle (with its own sound) goes off where the
// cleared parts were.
class PhaseSparkle : public engine::ComponentOf<PhaseSparkle> {
public:
    engine::Ref<engine::GameObject> sparkle;  // shown for a moment at each change
    float seconds = 0.9f;

    void Sparkle(engine::Vec3 at);

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    engine::Notification::Id subscription_ = 0;
    float shownFor_ = 0;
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
