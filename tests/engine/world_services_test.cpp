/*
 * Checks how services are registered and found by type: provided as an object, through a getter,
 * or for the length of a scope. Components look them up through the world their object belongs to,
 * so two worlds can hold different ones. Later checks build a full runtime, which fills in its
 * world's services, allows no second runtime beside it, and is reachable through the static seam
 * only while installed there. Lookups are compared by address, so a copy of a service would fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/pointer_input.h"
#include "engine/core/world.h"
#include "engine/erase/stroke_on_widgets.h"
#include "engine/http/http_client.h"
#include "engine/i18n/localization.h"
#include "engine/i18n/localized_text.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widgets.h"
#include "support/temp_dir.h"

namespace {

// Has no behaviour of its own; it only gives serviceFor a component to start from.
struct Probe : engine::ComponentOf<Probe> {};

// The fixed step makes each frame a sixtieth of a second, whatever the real time. Callers declare
// the TempDir before the Runtime, so the folder is destroyed after the runtime that uses it. The
// log's echo is not an option here, so each test turns it off once the runtime exists.
engine::Runtime::Options quietOptions(const TempDir& dir) {
    engine::Runtime::Options o;
    o.dataDir = dir.str();
    o.fixedStep = 1.0 / 60.0;
    return o;
}

TEST(WorldServices, AServiceIsFoundByItsTypeOnlyWhereItWasProvided) {
    engine::Clock clock;
    engine::World world{clock};
    engine::PointerInput pointer;
    // The service is registered by reference: find returns this very object, which must therefore
    // outlive its registration or be withdrawn first.
    world.services().provide(pointer);
    EXPECT_EQ(world.services().find<engine::PointerInput>(), &pointer);
    EXPECT_EQ(world.services().find<engine::Camera>(), nullptr);
    world.services().withdraw<engine::PointerInput>();
    EXPECT_EQ(world.services().find<engine::PointerInput>(), nullptr);
}

TEST(WorldServices, AGetterIsAskedAtEachUseSoAReplacedServiceIsTheOneFound) {
    engine::Clock clock;
    engine::World world{clock};
    engine::Camera first, second;
    engine::Camera* current = &first;
    int asked = 0;
    // Registering must not call the getter, hence the count of 0 below. Each of the two finds then
    // calls it once. A result kept from the first call would still give the first camera after
    // current is moved to the second.
    world.services().provide<engine::Camera>([&]() -> engine::Camera& {
        ++asked;
        return *current;
    });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(world.services().find<engine::Camera>(), &first);
    current = &second;
    EXPECT_EQ(world.services().find<engine::Camera>(), &second);
    EXPECT_EQ(asked, 2);
}

TEST(WorldServices, AnInstallationStandsInForTheServiceBeforeItUntilItEnds) {
    // Works on a bare Services with no world. The inner scope ends first and must bring back the
    // outer camera, not clear the entry; when the outer scope ends there was nothing before it, so
    // the lookup gives null.
    engine::Services services;
    engine::Camera outer, inner;
    {
        const engine::ServiceInstallation<engine::Camera> first(services, outer);
        {
            const engine::ServiceInstallation<engine::Camera> second(services, inner);
            EXPECT_EQ(services.find<engine::Camera>(), &inner);
        }
        EXPECT_EQ(services.find<engine::Camera>(), &outer);
    }
    EXPECT_EQ(services.find<engine::Camera>(), nullptr);
}

TEST(WorldServices, AComponentFindsTheServicesOfItsOwnWorldAndNoneOutsideOne) {
    engine::Clock clock;
    // Both worlds share a clock and use the same object name, so only the world a probe sits in
    // can tell the two lookups apart.
    engine::World mine{clock}, other{clock};
    engine::PointerInput minePointer, otherPointer;
    mine.services().provide(minePointer);
    other.services().provide(otherPointer);
    Probe* inMine = mine.createObject("probe")->addComponent<Probe>();
    Probe* inOther = other.createObject("probe")->addComponent<Probe>();
    EXPECT_EQ(engine::serviceFor<engine::PointerInput>(*inMine), &minePointer);
    EXPECT_EQ(engine::serviceFor<engine::PointerInput>(*inOther), &otherPointer);
    // An object made with create belongs to no world until it is put in one, so the lookup has
    // nowhere to search and gives null instead of failing.
    auto detached = engine::GameObject::create("template");
    Probe* outside = detached->addComponent<Probe>();
    EXPECT_EQ(engine::serviceFor<engine::PointerInput>(*outside), nullptr);
}

TEST(WorldServices, EngineComponentsInASceneWithoutServicesDoNothingRatherThanFail) {
    engine::Clock clock;
    clock.setFixedStep(1.0 / 60);
    engine::World world{clock};
    engine::GameObject* canvas = world.createObject("Canvas");
    auto* events = canvas->addComponent<engine::ui::EventSystem>();
    canvas->addComponent<engine::ui::CanvasScaler>()->setMatchWidthOrHeight(1);
    auto* scroll = canvas->addComponent<engine::ui::ScrollView>();
    scroll->content = world.createObject("Content", canvas);
    // The label below asks for the term "Play", but with no localization service there is nothing
    // to translate it with, so this text must stay as it is.
    canvas->addComponent<engine::ui::Text>()->text = "as built";
    auto* label = canvas->addComponent<engine::LocalizedText>();
    label->setTerm("Play");
    auto* sound = canvas->addComponent<engine::AudioSource>();
    sound->Play();
    // More than one frame, so that the components go through their first-frame start as well as
    // plain updates.
    for (int i = 0; i < 3; ++i) {
        clock.beginFrame(0);
        world.runFrame();
    }
    EXPECT_TRUE(events->raycastAll({10, 10}).empty());
    EXPECT_FALSE(events->releaseWasOnLayer(0));
    EXPECT_EQ(canvas->getComponent<engine::ui::Text>()->text, "as built");
    EXPECT_EQ(scroll->offset(), 0);
}

TEST(WorldServices, TheRuntimeProvidesItsServicesToItsWorld) {
    TempDir dir;
    engine::Runtime rt(quietOptions(dir));
    rt.log.setEchoToStderr(false);
    const engine::Services& services = rt.world.services();
    // Some services are members of the runtime and others come from accessor calls; both kinds
    // must be found at the address the runtime itself gives out.
    EXPECT_EQ(services.find<engine::Runtime>(), &rt);
    EXPECT_EQ(services.find<engine::PointerInput>(), &rt.pointer);
    EXPECT_EQ(services.find<engine::Camera>(), &rt.camera);
    EXPECT_EQ(services.find<engine::Localization>(), &rt.localization);
    EXPECT_EQ(services.find<engine::EraseActivity>(), &rt.erasing);
    EXPECT_EQ(services.find<engine::PreferenceStore>(), &rt.prefs());
    EXPECT_EQ(services.find<engine::BuildSettings>(), &rt.settings());
    EXPECT_EQ(services.find<engine::DeviceInfo>(), &rt.device());
    EXPECT_EQ(services.find<engine::AudioOutput>(), &rt.audio());
    EXPECT_EQ(services.find<engine::HttpClient>(), &rt.http());
    // No event system in the scene: no stroke point fell on a widget.
    const engine::StrokeOnWidgets* widgets = services.find<engine::StrokeOnWidgets>();
    ASSERT_NE(widgets, nullptr);
    EXPECT_EQ(widgets->points(), nullptr);
}

TEST(OneRuntime, ASecondRuntimeWhileOneRunsIsRefusedAndOneAfterItIsNot) {
    TempDir first, second;
    {
        engine::Runtime rt(quietOptions(first));
        rt.log.setEchoToStderr(false);
        // The constructor throws, so no second runtime comes into being. The same folder is used
        // again for next, which shows that the refusal leaves it usable.
        EXPECT_THROW(engine::Runtime(quietOptions(second)), std::logic_error);
        // The refused one took nothing down with it.
        rt.frame();
        // The lookup must still give the first runtime after the refused one tried to start.
        EXPECT_EQ(rt.world.services().find<engine::Runtime>(), &rt);
    }
    // The block above has destroyed the first runtime, so this one may start.
    engine::Runtime next(quietOptions(second));
    next.log.setEchoToStderr(false);
    EXPECT_EQ(next.world.services().find<engine::Runtime>(), &next);
}

TEST(StaticEntrySeam, ItHoldsTheInstalledRuntimeOnlyWhileItsInstallationLasts) {
    TempDir dir;
    engine::Runtime rt(quietOptions(dir));
    rt.log.setEchoToStderr(false);
    // Building a runtime does not install it: the seam stays null until an Installation is made.
    EXPECT_EQ(engine::StaticEntrySeam::runtime(), nullptr);
    {
        const engine::StaticEntrySeam::Installation installed(rt);
        EXPECT_EQ(engine::StaticEntrySeam::runtime(), &rt);
        // Unlike a ServiceInstallation, this one does not nest. Even the same runtime is refused a
        // second time, and the refusal must leave the first installation in place.
        EXPECT_THROW(engine::StaticEntrySeam::Installation{rt}, std::logic_error);
        EXPECT_EQ(engine::StaticEntrySeam::runtime(), &rt);
    }
    EXPECT_EQ(engine::StaticEntrySeam::runtime(), nullptr);
}

}  // namespace
