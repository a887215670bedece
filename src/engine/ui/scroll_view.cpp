/*
 * Moves the content's local y with a dragging finger or the wheel. update() records where the
 * finger and the content stood at the press, then places the content relative to that start, while
 * setOffset() keeps each result within the scroll range.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/pointer_input.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

// Read once and then kept, so the first call has to come before anything moves the content.
// Without content it returns the stored value and leaves the reading for later.
float ScrollView::restY() const {
    if (!haveRest_ && content) {
        restY_ = content->localPosition().y;
        haveRest_ = true;
    }
    return restY_;
}

// A content height of 2000 in a view 1600 high gives 400; content shorter than the view gives 0
// and stays put.
float ScrollView::scrollRange() const { return std::max(0.0f, contentHeight - viewSize.y); }

float ScrollView::offset() const { return content ? content->localPosition().y - restY() : 0; }

void ScrollView::setOffset(float value) {
    if (!content) return;
    Vec3 p = content->localPosition();
    p.y = restY() + std::clamp(value, 0.0f, scrollRange());
    content->setLocalPosition(p);
}

bool ScrollView::inView(Vec3 world) const {
    Vec3 c = gameObject()->position();
    return std::abs(world.x - c.x) <= viewSize.x / 2 && std::abs(world.y - c.y) <= viewSize.y / 2;
}

bool ScrollView::reaches(Vec2 screen) const {
    // Only on the list or on the screen it lies on: not on what covers it.
    std::vector<Widget*> hits =
        EventSystem::current ? EventSystem::current->raycastAll(screen) : std::vector<Widget*>{};
    GameObject* top = hits.empty() ? nullptr : hits.front()->gameObject();
    const bool onList = top && (top == content.get() || top->isDescendantOf(content.get()));
    // This object or an ancestor of it counts as the screen below; a panel beside it in the tree
    // that covers the list does not.
    const bool onScreenBelow = top && (top == gameObject() || gameObject()->isDescendantOf(top));
    return onList || onScreenBelow;
}

void ScrollView::update() {
    const PointerInput* pointer = serviceFor<PointerInput>(*this);
    const Camera* camera = serviceFor<Camera>(*this);
    if (!pointer || !camera || !content) return;
    const PointerInput& in = *pointer;
    const Vec3 at = camera->screenToWorld(in.position());
    if (in.pressedThisFrame()) {
        const Vec2 down = in.strokeThisFrame().empty() ? in.position() : in.strokeThisFrame().front();
        const Vec3 start = camera->screenToWorld(down);
        // Decided at the press alone: a drag that starts outside the view does not begin to scroll
        // by moving into it.
        tracking_ = inView(start) && reaches(down);
        scrolling_ = false;
        pressY_ = start.y;
        offsetAtPress_ = offset();
    }
    if (tracking_ && (in.held() || in.releasedThisFrame())) {
        const float moved = at.y - pressY_;
        if (!scrolling_ && std::abs(moved) > slop) {
            scrolling_ = true;
            if (EventSystem::current) EventSystem::current->cancelPress();
        }
        // Measured from the press, slop included: with a slop of 24, a move of 30 puts the content
        // 30 from where it stood.
        if (scrolling_) setOffset(offsetAtPress_ + moved);
    }
    // Comes after the move, so the release frame's last movement still counts.
    if (!in.held()) tracking_ = false;
    // A wheel turned away from the player brings the top of the list back into view.
    if (in.wheelThisFrame() != 0 && !tracking_ && inView(at) && reaches(in.position()))
        setOffset(offset() - in.wheelThisFrame() * wheelStep);
}

}  // namespace engine::ui
