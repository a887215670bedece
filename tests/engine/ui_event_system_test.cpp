/*
 * Feeds pointer events to a headless runtime and checks which widgets the event system hits,
 * clicks and selects. A test builds panels and buttons, runs a frame, then queues pointer events
 * that the next frame handles. The buttons write their names into a shared list, so the clicks and
 * their order can be compared as a whole. Positions are given from the middle of the screen with y
 * up and converted to screen points with y down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "support/headless_runtime.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// With the default camera the screen is 1080x1920 and its middle is the world origin.
Vec2 screenOf(float x, float y) { return {540 + x, 960 - y}; }

struct EventSystemTest : ::testing::Test {
    HeadlessRuntime game;
    // Taken from game, which must stay declared first: members are built in the order they are
    // declared.
    engine::Runtime* rt = game.rt.get();
    ui::EventSystem* events = nullptr;
    std::vector<std::string> clicks;

    void SetUp() override { events = rt->world.createObject("EventSystem")->addComponent<ui::EventSystem>(); }
    GameObject* panel(const std::string& name, Vec3 at, Vec2 size, int order = 0, GameObject* parent = nullptr) {
        GameObject* o = rt->world.createObject(name, parent);
        o->setLayer(ui::kUiLayer);
        o->setLocalPosition(at);
        auto* img = o->addComponent<ui::Image>();
        img->size = size;
        img->order = order;
        return o;
    }
    ui::Button* button(const std::string& name, Vec3 at, Vec2 size, int order = 0, GameObject* parent = nullptr) {
        GameObject* o = panel(name, at, size, order, parent);
        auto* b = o->addComponent<ui::Button>();
        b->size = size;
        // A press hits the image on the same object and goes up from there to the button. With
        // both as targets, one object could be hit twice at the same point.
        b->raycastTarget = false;
        b->addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> namesAt(Vec2 screen) {
        std::vector<std::string> out;
        for (ui::Widget* w : events->raycastAll(screen)) out.push_back(w->gameObject()->name());
        return out;
    }
    // The press and the release are each handled in a frame of their own, so a click has been
    // recorded by the time this returns.
    void tap(Vec2 at) {
        rt->pointer.pushDown(at);
        rt->frame();
        rt->pointer.pushUp(at);
        rt->frame();
    }
};

TEST_F(EventSystemTest, RaycastListsTheWidgetsUnderThePointTopmostFirst) {
    GameObject* back = panel("Back", {0, 0, 0}, {600, 600});
    panel("Child", {100, 0, 0}, {200, 200}, 0, back);  // later in the tree: above its parent
    panel("High", {0, 0, 0}, {100, 100}, 10);          // a higher order beats tree position
    GameObject* turned = panel("Turned", {-250, 0, 0}, {400, 40});
    turned->setLocalEulerAngles({0, 0, 90});  // now tall and thin
    GameObject* hidden = panel("Hidden", {0, 0, 0}, {600, 600}, 50);
    hidden->setActive(false);
    panel("NoTarget", {0, 0, 0}, {600, 600}, 60)->getComponent<ui::Image>()->raycastTarget = false;
    rt->frame();

    // Child reaches from x 0 to 200, so this point lies right on its left edge and still counts as
    // inside. Hidden and NoTarget also cover it, with higher orders, yet neither is listed.
    EXPECT_EQ(namesAt(screenOf(0, 0)), (std::vector<std::string>{"High", "Child", "Back"}));
    EXPECT_EQ(namesAt(screenOf(150, 50)), (std::vector<std::string>{"Child", "Back"}));
    // Turned by 90 degrees, the 400 x 40 panel covers x -270 to -230 and y -200 to 200. Unturned
    // it would reach only up to y 20 and miss this point. Its order equals that of Back, so being
    // later in the tree puts it first.
    EXPECT_EQ(namesAt(screenOf(-250, 150)), (std::vector<std::string>{"Turned", "Back"}));
    EXPECT_EQ(namesAt(screenOf(-100, 150)), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(namesAt(screenOf(400, 400)).empty());
    EXPECT_TRUE(events->anyHitOnLayer(screenOf(0, 0), ui::kUiLayer));
    // The panels are all on the UI layer, so layer 0 has no hit even where three widgets lie.
    EXPECT_FALSE(events->anyHitOnLayer(screenOf(0, 0), 0));
    EXPECT_FALSE(events->anyHitOnLayer(screenOf(400, 400), ui::kUiLayer));
}

TEST_F(EventSystemTest, APressGoesToTheTopmostHitAndUpItsTree) {
    ui::Button* play = button("Play", {0, 0, 0}, {300, 150});
    panel("Icon", {0, 0, 0}, {80, 80}, 1, play->gameObject());  // an icon on the button
    button("Covered", {0, 400, 0}, {300, 150});
    panel("Cover", {0, 400, 0}, {400, 400}, 5);  // a picture lying over a button
    rt->frame();

    tap(screenOf(0, 0));    // on the icon
    tap(screenOf(140, 0));  // on the button's edge
    // Cover is not a child of Covered, so the way up from it meets no button and the press has no
    // effect.
    tap(screenOf(0, 400));  // on the cover, not through it
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play"}));
}

TEST_F(EventSystemTest, AClickNeedsThePressAndReleaseOnTheSameWidget) {
    button("A", {0, 0, 0}, {200, 200});
    button("B", {0, 500, 0}, {200, 200});
    rt->frame();
    // Pressed on A, dragged to B, released there.
    rt->pointer.pushDown(screenOf(0, 0));
    rt->frame();
    rt->pointer.pushMove(screenOf(0, 500));
    rt->pointer.pushUp(screenOf(0, 500));
    rt->frame();
    // Pressed on nothing, released on A.
    rt->pointer.pushDown(screenOf(400, -600));
    rt->frame();
    rt->pointer.pushUp(screenOf(0, 0));
    rt->frame();
    EXPECT_TRUE(clicks.empty());
    // Pressed on A and moved off and back within the button before the release.
    rt->pointer.pushDown(screenOf(0, 0));
    // A spans -100 to 100 both ways, so this point and the release at (-90, -90) are both on it.
    rt->pointer.pushMove(screenOf(90, 90));
    rt->frame();
    rt->pointer.pushUp(screenOf(-90, -90));
    rt->frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(EventSystemTest, TheSelectionIsTheLastPressedWidgetAndAPressOnNothingClearsIt) {
    ui::Button* english = button("English", {0, 0, 0}, {300, 120});
    ui::Button* arabic = button("Arabic", {0, -200, 0}, {300, 120});
    ui::Button* locked = button("Locked", {0, -400, 0}, {300, 120});
    locked->interactable = false;
    rt->frame();
    EXPECT_EQ(events->currentSelected(), nullptr);
    tap(screenOf(0, 0));
    EXPECT_EQ(events->currentSelected(), english->gameObject());
    // Seen by the clicked button's own action: the selection is set on the press.
    GameObject* seen = nullptr;
    arabic->addListener([&] { seen = events->currentSelected(); });
    tap(screenOf(0, -200));
    EXPECT_EQ(seen, arabic->gameObject());
    // The press still takes the selection away from Arabic, and no click is recorded for it.
    tap(screenOf(0, -400));  // a button that is switched off is not selected
    EXPECT_EQ(events->currentSelected(), nullptr);
    tap(screenOf(0, 0));
    tap(screenOf(400, 800));
    EXPECT_EQ(events->currentSelected(), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"English", "Arabic", "English"}));
}

TEST_F(EventSystemTest, AnInputFieldIsFocusedWhileSelectedAndSubmittingLetsItGo) {
    GameObject* o = panel("Field", {0, 0, 0}, {500, 100});
    auto* field = o->addComponent<ui::InputField>();
    field->size = {500, 100};
    rt->frame();
    EXPECT_FALSE(field->isFocused());
    tap(screenOf(0, 0));
    EXPECT_TRUE(field->isFocused());
    // Focus and selection go at once: both are checked with no frame in between.
    field->submit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events->currentSelected(), nullptr);
}

TEST_F(EventSystemTest, ASecondEventSystemRemovesItselfAndTheFirstKeepsWorking) {
    GameObject* extra = rt->world.createObject("Another");
    extra->addComponent<ui::EventSystem>();
    button("A", {0, 0, 0}, {200, 200});
    // The newcomer is gone with its whole object after this frame, and current still points at the
    // first.
    rt->frame();
    EXPECT_EQ(ui::EventSystem::current, events);
    EXPECT_EQ(rt->world.find("Another"), nullptr);
    tap(screenOf(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

}  // namespace
