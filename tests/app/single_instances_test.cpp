/*
 * Creates two components of the same class in one world and checks which of them the class's
 * static slot points to, and whether the newcomer's object survives the next frame. A shared
 * template plays out the scene for each class, and a table supplies the class, its slot and the
 * expected outcome. Two further tests follow what the table cannot show: what happens to the slot
 * when the first holder is destroyed, and what a rejected newcomer still does on its way in. The
 * slot is read straight after the component is added, whereas the object's survival is read after
 * a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "devtools/cheat_manager.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "gallery/big_picture_popup.h"
#include "gallery/gallery_information.h"
#include "platform/ads_manager.h"
#include "platform/cc_ads.h"
#include "platform/cc_push.h"
#include "platform/review_sheet.h"
#include "settings/sound_manager.h"
#include "support/game_fixture.h"

namespace {

// The defaulted comparison lets a case be checked as a whole, so a failure shows both answers
// together.
struct Outcome {
    bool newcomerHoldsIt;
    bool newcomerObjectAfterFrame;
    bool operator==(const Outcome&) const = default;
};

// Lets the test framework print an outcome in words. It must stay in the same namespace as the
// type to be found.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{newcomer holds it: " << o.newcomerHoldsIt
              << ", newcomer's object after the frame: " << o.newcomerObjectAfterFrame << "}";
}

// A first component of T, then a second one while the first is live.
template <class T>
Outcome secondWhileFirstIsLive(HeadlessGame& game, const auto& slot) {
    // The slot is taken by reference, so each comparison below reads its present value, not the
    // one it had at the call.
    engine::World& world = game.rt->world;
    T* first = world.createObject("first")->addComponent<T>();
    EXPECT_EQ(slot, first);
    // A tracked reference, not a raw pointer, because the object may be destroyed during the
    // frame; it then tests as false.
    engine::Ref<engine::GameObject> later(world.createObject("second"));
    T* second = later->addComponent<T>();
    // The second field is a placeholder until the frame has run.
    Outcome seen{slot == second, false};
    game.frame();
    seen.newcomerObjectAfterFrame = static_cast<bool>(later);
    EXPECT_TRUE(first->gameObject()) << "the first one's object stays either way";
    return seen;
}

TEST(SingleInstances, ASecondComponentLeavesOrTakesTheSlotAsItsClassSays) {
    // The slots differ in name and type from class to class, so each case has a small captureless
    // lambda that picks both and converts to a plain function pointer.
    struct Case {
        const char* component;
        Outcome (*run)(HeadlessGame&);
        Outcome expected;
    };
    // The expected pair reads as slot taken, then object kept: {false, true} is a newcomer that
    // stays in the scene without the slot, {false, false} one whose object is removed.
    const Case cases[] = {
        {"CC_Push keeps the first and the newcomer stays",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<CC_Push>(g, CC_Push::instance); },
         {false, true}},
        {"CheatManager keeps the first and the newcomer's object goes",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<CheatManager>(g, CheatManager::instance); },
         {false, false}},
        {"CC_Ads lets the newcomer replace",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<CC_Ads>(g, CC_Ads::Current); },
         {true, true}},
        {"AdsManager lets the newcomer replace",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<AdsManager>(g, AdsManager::instance); },
         {true, true}},
        {"GalleryInformation lets the newcomer replace",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<GalleryInformation>(g, GalleryInformation::instance); },
         {true, true}},
        {"SoundManager lets the newcomer replace",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<SoundManager>(g, SoundManager::instance); },
         {true, true}},
        {"BigPicturePopup lets the newcomer replace",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<BigPicturePopup>(g, BigPicturePopup::instance); },
         {true, true}},
        {"ReviewSheet lets the newcomer replace",
         [](HeadlessGame& g) { return secondWhileFirstIsLive<ReviewSheet>(g, ReviewSheet::current); },
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Each case gets a game of its own, so its two components are not mixed with those of the
        // case before.
        HeadlessGame game;
        EXPECT_EQ(c.run(game), c.expected);
    }
}

TEST(SingleInstances, ARemovedFirstCrossPromotionLeavesNoneAndTheNewcomerDoesNotTakeOver) {
    HeadlessGame game;
    engine::World& world = game.rt->world;
    CC_Push* first = world.createObject("first")->addComponent<CC_Push>();
    world.createObject("second")->addComponent<CC_Push>();
    world.destroyImmediate(first->gameObject());
    // The slot must be empty at once, and still empty after a frame in which the surviving second
    // component had its chance to claim it.
    EXPECT_FALSE(CC_Push::instance);
    game.frame();
    EXPECT_FALSE(CC_Push::instance);

    // An emptied slot is open again to a component added later, even though the second one is
    // still in the scene.
    CC_Push* next = world.createObject("third")->addComponent<CC_Push>();
    EXPECT_EQ(CC_Push::instance, next);
}

TEST(SingleInstances, ASecondDeveloperPanelStillSwitchesItsTogglesOffBeforeItGoes) {
    HeadlessGame game;
    engine::World& world = game.rt->world;
    CheatManager* first = world.createObject("panel")->addComponent<CheatManager>();
    auto* toggle = world.createObject("toggle")->addComponent<engine::ui::Toggle>();
    // Switched on beforehand, so that finding it off later proves that something acted on it. The
    // first panel is not given this toggle, which leaves the second as the one that did.
    toggle->setIsOn(true);
    // Made detached, so its toggle is set before it enters the scene.
    auto tmpl = engine::GameObject::create("panel 2");
    tmpl->addComponent<CheatManager>()->noAdsToggle = toggle;
    engine::Ref<engine::GameObject> second(world.add(std::move(tmpl)));
    // Checked before the frame runs: the toggle must already be off on entry, while the panel's
    // object is expected to be gone only after the frame.
    EXPECT_FALSE(toggle->isOn());
    game.frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(CheatManager::instance, first);
}

}  // namespace
