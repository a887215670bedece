/*
 * Clamps the match to 0..1, stores it and hands it to the camera; awake() does so with the stored
 * value.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/world.h"

namespace engine::ui {

void CanvasScaler::setMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    if (Camera* camera = serviceFor<Camera>(*this)) camera->setWidthOrHeightMatch(match_);
}

void CanvasScaler::awake() { setMatchWidthOrHeight(match_); }

}  // namespace engine::ui
