#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/widgets.h"

// Small moving touches of the game screen. None of them changes game state.

// Confetti pieces (its children) fall and spin from the top each time the object is shown.
class ConfettiBurst : public engine::ComponentOf<ConfettiBurst> {
public:
    float duration = 2.4f;

    void onEnable() override;
    void update() override;

private:
    struct Piece {
        engine::Vec3 start;
        engine::Vec2 velocity;
        float spin = 0;
    };
    std::vector<Piece> pieces_;
    float elapsed_ = 0;
};

// Its pieces (its children) fly out from the middle in a ring, turning and fading, each
// time the object is shown, after a delay; then they hide.
class RadialBurst : public engine::ComponentOf<RadialBurst> {
public:
    float delay = 0;
    float duration = 0.8f;
    float distance = 260;  // world units the pieces travel
    float spin = 180;      // degrees a piece turns on its way

    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0;
};

// Of its children, each a celebration, shows one each time it is shown: one after the
// other with the solved levels, so consecutive wins never look the same.
class CelebrationChoice : public engine::ComponentOf<CelebrationChoice> {
public:
    void onEnable() override;
    // The child shown now, by position.
    int chosen() const { return chosen_; }

private:
    int chosen_ = -1;
};

// Grows from nothing with a small overshoot each time the object is shown.
class PopIn : public engine::ComponentOf<PopIn> {
public:
    float duration = 0.3f;
    float delay = 0;

    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0;
};

// Moves gently back and forth along a direction, to draw the eye.
class Bob : public engine::ComponentOf<Bob> {
public:
    engine::Vec2 direction{0, 1};
    float amplitude = 18;
    float period = 0.9f;

    void onEnable() override;
    void update() override;

private:
    engine::Vec3 rest_{};
    float elapsed_ = 0;
    bool haveRest_ = false;
};

// Turns steadily, for waiting indicators.
class Spin : public engine::ComponentOf<Spin> {
public:
    float degreesPerSecond = -240;

    void update() override;
};

// Stacks the shown popups one above the other, centred on the screen, so
// that popups that are up together never cover each other's buttons; the
// shared backdrop is shown while any of them is.
class PopupColumn : public engine::ComponentOf<PopupColumn> {
public:
    struct Entry {
        engine::Ref<engine::GameObject> popup;
        float height = 0;
    };
    std::vector<Entry> popups;  // top to bottom
    engine::Ref<engine::GameObject> backdrop;
    float gap = 36;

    void lateUpdate() override;
    void remapReferences(const engine::CloneMap& map) override;
};
