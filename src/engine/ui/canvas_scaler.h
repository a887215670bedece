#pragma once

#include "engine/core/component.h"

namespace engine::ui {

// The UI canvas's scaler: lays the reference area out on the screen, trading its
// width against its height by the match (0 by width, 1 by height). The game's
// screens all share the main camera's area, so the match is the camera's.
class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);

    void awake() override;

private:
    float match_ = 0.5f;
};

}  // namespace engine::ui
