#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine::ui {

// Scrolls its content vertically under a finger that drags inside the view.
// A press that moves further than the slop becomes a scroll: the button it
// began on is not clicked. The content's local y runs from its rest position
// (top of the list in view) up to rest + contentHeight - view height.
class ScrollView : public ComponentOf<ScrollView> {
public:
    Ref<GameObject> content;
    Vec2 viewSize{1080, 1600};  // centred on this object, world units
    float contentHeight = 0;
    float slop = 24;  // world units before a press becomes a scroll

    float scrollRange() const;
    float offset() const;  // 0 at the top
    void setOffset(float offset);

    void awake() override;
    void update() override;
    void remapReferences(const CloneMap& map) override { map.remap(content); }

private:
    bool inView(Vec3 world) const;

    float restY_ = 0;
    bool haveRest_ = false;
    bool tracking_ = false;
    bool scrolling_ = false;
    float pressY_ = 0;
    float offsetAtPress_ = 0;
};

}  // namespace engine::ui
