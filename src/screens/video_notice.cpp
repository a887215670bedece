/*
 * Builds a captioned notice that starts hidden and goes away on a tap or after 3.5 seconds.
 * Activating it starts both the pop-in and the count in HidesAfter, which begins at zero on each
 * enable. Tap and timeout both just deactivate the object, so it can be shown again.
 */
#include "screens/video_notice.h"

#include "engine/runtime/runtime.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"

using engine::GameObject;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {
// Over the gallery and the popups, which a video may have been asked from.
constexpr int kNoticeOrder = 90;
}  // namespace

void HidesAfter::update() {
    if (!world()) return;
    shownFor_ += clock().deltaTime();
    if (shownFor_ >= seconds) gameObject()->setActive(false);
}

GameObject* buildVideoNotice(engine::World& world, GameObject* parent) {
    GameObject* notice = uiObject(world, parent, "VideoNotice", {0, -560, 0});
    // The button is the notice object itself, so its whole panel takes the tap.
    scene::addButton(notice, art("panel.svg"), {880, 210}, palette::white, kNoticeOrder,
                     scene::setsActive(notice, false));
    engine::ui::Text* text = scene::caption(world, notice, "Text", {0, 4, 0}, "VIDEO_CLOSED_EARLY", 42, {780, 150},
                                            palette::ink, kNoticeOrder + 1);
    text->wrap = true;
    notice->addComponent<PopIn>()->duration = 0.25f;
    notice->addComponent<HidesAfter>()->seconds = 3.5f;
    notice->setActive(false);
    return notice;
}
