#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine::ui {

// Scrolls its content vertically under a finger that drags inside the view,
// on the list or on the screen behind it (not on what lies over the list).
// A press that moves further than the slop becomes a scroll: the button it
// began on is not clicked. The content's local y runs from its rest position
// (top of the list in view) up to rest + contentHeight - view height.
class ScrollView : public ComponentOf<ScrollView> {
public:
    Ref<GameObject> content;
    Vec2 viewSize{1080, 1600};  // centred on this object, world units
    float contentHeight = 0;
    float slop = 24;        // world units before a press becomes a scroll
    float wheelStep = 160;  // world units a notch of the mouse wheel scrolls

    float scrollRange() const;
    float offset() const;  // 0 at the top
    void setOffset(float offset);

    void update() override;
    void remapReferences(const CloneMap& map) override { map.remap(content); }

private:
    bool inView(Vec3 world) const;
    // Whether a press at the screen point would reach the list: on it or on the screen it lies on.
    bool reaches(Vec2 screen) const;
    // Where the content rests at the top: taken the first time it is needed.
    float restY() const;

    mutable float restY_ = 0;
    mutable bool haveRest_ = false;
    bool tracking_ = false;
    bool scrolling_ = false;
    float pressY_ = 0;
    float offsetAtPress_ = 0;
};

}  // namespace engine::ui
