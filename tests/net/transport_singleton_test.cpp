/*
 * Compares the two singleton bases by adding components to a headless world and running frames and
 * scene reloads. With the persistent base the first instance wins and outlives reloads, while with
 * the plain base the newest takes over and goes away with its scene. In both, reading Instance()
 * when none exists makes one on a new object. The last test applies the persistent rule to the
 * real transport, where a second survivor would repeat the start-up.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/net_monobehavior.h"
#include "net/nimb_singleton.h"
#include "support/game_fixture.h"

namespace {

class Keeper : public NIMB_PersistentSingleton<Keeper> {
public:
    // Names the object that Instance() creates when it finds no Keeper.
    static constexpr std::string_view kObjectName = "Keeper";
    int tag = 0;
};

// Has no kObjectName, and the object made for it is called "Singleton".
class Newest : public NIMB_Singleton<Newest> {
public:
    int tag = 0;
};

engine::GameObject* objectWith(engine::World& world, const std::string& name) { return world.createObject(name); }

}  // namespace

TEST(TransportSingleton, PersistentFirstInstanceStaysAndLaterOnesRemoveThemselvesAtFrameEnd) {
    HeadlessGame game;
    engine::World& world = game.rt->world;
    Keeper* first = objectWith(world, "A")->addComponent<Keeper>();
    first->tag = 1;
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when a
    // plain pointer to the duplicate would dangle.
    engine::Ref<engine::GameObject> second(objectWith(world, "B"));
    second->addComponent<Keeper>()->tag = 2;

    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_TRUE(second);  // still there until the frame ends
    game.frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(Keeper::Instance()->tag, 1);

    // The rebuilt scene brings a third Keeper, tagged 3. Two frames leave time for the reload and
    // for that duplicate to remove itself.
    world.setSceneBuilder([](engine::World& w) { w.createObject("C")->addComponent<Keeper>()->tag = 3; });
    world.requestReload();
    game.frame();
    game.frame();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_TRUE(world.survivesReload(first->gameObject()));
}

TEST(TransportSingleton, InstanceFindsAnActiveOneOrMakesOneOnANewObject) {
    HeadlessGame game;
    engine::World& world = game.rt->world;

    Keeper* made = Keeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Keeper");
    EXPECT_TRUE(world.survivesReload(made->gameObject()));
    EXPECT_EQ(Keeper::Instance(), made);

    // Once it is gone, the next read makes a fresh one rather than answering none.
    world.destroyImmediate(made->gameObject());
    // The pointer in "made" is dangling from here on, so the checks use only the new instance.
    Keeper* again = Keeper::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->name(), "Keeper");
    EXPECT_EQ(again->tag, 0);
}

TEST(TransportSingleton, PlainTwinLetsTheNewestTakeOverAndKeepsNothing) {
    HeadlessGame game;
    engine::World& world = game.rt->world;
    Newest* first = objectWith(world, "A")->addComponent<Newest>();
    Newest* second = objectWith(world, "B")->addComponent<Newest>();
    EXPECT_EQ(Newest::Instance(), second);
    game.frame();
    EXPECT_NE(first->gameObject(), nullptr);  // both stay
    EXPECT_FALSE(world.survivesReload(second->gameObject()));

    // An empty scene ensures that the reload supplies no Newest, which forces Instance() to make
    // one.
    world.setSceneBuilder([](engine::World&) {});
    world.requestReload();
    game.frame();
    // After the reload "first" and "second" point to destroyed components and must not be used.
    Newest* remade = Newest::Instance();  // the scene's were removed with it
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->gameObject()->name(), "Singleton");
}

TEST(TransportSingleton, ReloadedSceneKeepsTheOneTransportAndStartsItOnce) {
    HeadlessGame game;
    engine::World& world = game.rt->world;
    // Every build of the scene adds a transport, so the reload below creates a rival to the
    // surviving one.
    world.setSceneBuilder([](engine::World& w) { w.createObject("NetMonobehavior")->addComponent<NetMonobehavior>(); });
    world.loadScene();
    NetMonobehavior* first = NetMonobehavior::Instance();
    // These frames let the first transport start before the reload, so a second start would show
    // up as an extra log line.
    game.frames(3);
    world.requestReload();
    game.frames(3);
    EXPECT_EQ(NetMonobehavior::Instance(), first);
    int transports = 0;
    for (auto* root : world.rootObjects())
        if (root->getComponent<NetMonobehavior>()) ++transports;
    EXPECT_EQ(transports, 1);
    int startUps = 0;
    for (const auto& line : game.logLines())
        if (line.rfind("Start Connect With: ", 0) == 0) ++startUps;
    EXPECT_EQ(startUps, 1);
}
