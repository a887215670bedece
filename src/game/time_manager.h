#pragma once

#include "engine/core/single_instance.h"

// The level clock: seconds spent in the current level, whatever is on screen.
class TimeManager : public engine::SingleInstance<TimeManager, engine::Newcomer::removesItsObject> {
public:
    static constexpr engine::InstanceSlot<TimeManager>& instance = slot;

    float startTime = 0;  // an elapsed-time accumulator, despite the name

    // Whole seconds, an exact half going to the even neighbour.
    int getTime() const;
    void ResetTime() { startTime = 0; }

    void update() override;
};
