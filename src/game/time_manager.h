#pragma once

#include "engine/core/component.h"

// The level clock: seconds spent in the current level, whatever is on screen.
class TimeManager : public engine::ComponentOf<TimeManager> {
public:
    static TimeManager* instance;

    float startTime = 0;  // an elapsed-time accumulator, despite the name

    // Whole seconds, an exact half going to the even neighbour.
    int getTime() const;
    void ResetTime() { startTime = 0; }

    void awake() override;
    void update() override;
    void onDestroy() override;
};
