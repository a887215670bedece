#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"

class ErasablePart;

// The hint: the parts that must be erased pulse with a white glow.
class HelpButton : public engine::SingleInstance<HelpButton, engine::Newcomer::removesItsObject> {
public:
    static constexpr engine::InstanceSlot<HelpButton>& instance = slot;

    engine::Ref<engine::GameObject> levelManager;  // the level holder
    engine::Color zeroAlpha{0, 0, 0, 0};           // the low end of the pulse

    // Gives the hint now, on the levels whose rule has one.
    void HelpFuntion();
    // Whether a level is in play whose rule gives no hint (a phase or tick-by-tick level).
    bool LevelWithoutHint() const;
    // The pulse of one part; it lasts as long as the part.
    engine::Routine ColorLerp(engine::Ref<ErasablePart> part);

    // The pulse's blend at pulse time t: ping-pong over length 1.
    static float pingPong(float t);
    // Pulses running now.
    int livePulses() const { return livePulses_; }

private:
    engine::GameObject* loadedLevel() const;
    int livePulses_ = 0;
};
