#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

// The frame rate, smoothed: each frame moves the average frame time a tenth of
// the way towards the last frame's duration, and the rate is shown rounded up.
class FPScount : public engine::ComponentOf<FPScount> {
public:
    engine::Ref<engine::ui::Text> fpsText;
    float deltaTime = 0;

    void update() override;
};
