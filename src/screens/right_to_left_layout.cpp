#include "screens/right_to_left_layout.h"

#include <cmath>

#include "engine/runtime.h"

void RightToLeftMirror::awake() {
    restPosition_ = gameObject()->localPosition();
    restScale_ = gameObject()->localScale();
    haveRest_ = true;
    if (engine::Runtime* rt = engine::Runtime::current()) subscription_ = rt->localization.watch([this] { apply(); });
}

void RightToLeftMirror::apply() {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt || !haveRest_) return;
    const bool rtl = engine::Localization::isRightToLeft(rt->localization.currentLanguage());
    engine::Vec3 p = restPosition_;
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
