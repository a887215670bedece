/*
 * Keeps the position and scale an object had on waking and works out each mirrored pose from them,
 * so repeated language changes never add up. It is applied at start and on the localization's
 * notifications.
 */
#include "screens/right_to_left_layout.h"

#include <cmath>

#include "engine/runtime/runtime.h"

void RightToLeftMirror::awake() {
    restPosition_ = gameObject()->localPosition();
    restScale_ = gameObject()->localScale();
    haveRest_ = true;
    if (auto* localization = engine::serviceFor<engine::Localization>(*this))
        subscription_ = localization->watch([this] { apply(); });
}

void RightToLeftMirror::apply() {
    const auto* localization = engine::serviceFor<engine::Localization>(*this);
    // Without a recorded rest pose, the object would be sent to the origin.
    if (!localization || !haveRest_) return;
    const bool rtl = engine::Localization::isRightToLeft(localization->currentLanguage());
    engine::Vec3 p = restPosition_;
    // For example, 340 becomes -340.
    if (rtl) p.x = -p.x;
    gameObject()->setLocalPosition(p);
    if (flip) {
        engine::Vec3 s = gameObject()->localScale();
        s.x = rtl ? -std::abs(restScale_.x) : std::abs(restScale_.x);
        gameObject()->setLocalScale(s);
    }
}

namespace scene {
engine::GameObject* mirroredForRightToLeft(engine::GameObject* object, bool flip) {
    if (object) object->addComponent<RightToLeftMirror>()->flip = flip;
    return object;
}
}  // namespace scene
