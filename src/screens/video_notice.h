#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

// Hides its object a while after it was shown, or at once when tapped.
class HidesAfter : public engine::ComponentOf<HidesAfter> {
public:
    float seconds = 3;

    void onEnable() override { shownFor_ = 0; }
    void update() override;

private:
    float shownFor_ = 0;
};

// The notice that a rewarded video closed before its end earned nothing; hidden until the
// ads show it.
engine::GameObject* buildVideoNotice(engine::World& world, engine::GameObject* parent);
