#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/i18n/localization.h"

// Mirrors an object of the screen across its parent's middle while the current language
// reads right to left, and puts it back for the others: the header's buttons swap sides,
// rows and grids run from the right, close crosses go to the other corner. With flip, the
// object's pictures (and a progress bar's fill) are mirrored too, so an arrow points the
// way a right-to-left reader goes on; texts are never mirrored.
class RightToLeftMirror : public engine::ComponentOf<RightToLeftMirror> {
public:
    bool flip = false;

    RightToLeftMirror() = default;
    RightToLeftMirror(const RightToLeftMirror& other) : ComponentOf(other), flip(other.flip) {}

    void awake() override;
    void start() override { apply(); }
    void onDestroy() override { subscription_.reset(); }
    void apply();

private:
    bool haveRest_ = false;
    engine::Vec3 restPosition_{};
    engine::Vec3 restScale_{1, 1, 1};
    engine::Localization::Subscription subscription_;
};

namespace scene {
// Adds the mirror to an object; returns the object.
engine::GameObject* mirroredForRightToLeft(engine::GameObject* object, bool flip = false);
}  // namespace scene
