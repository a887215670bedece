/*
 * Checks a world's frame loop: component lifecycle, delayed removal, routines, cloning,
 * reparenting, scene reload and, separately, pointer input. Most tests advance time through the
 * fixture's frame(), which moves the clock and then runs the world. Recorder components append
 * their lifecycle calls to one shared journal, so a whole sequence can be compared at once. Ref
 * handles show when an object is really gone, since a raw pointer could not be asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/pointer_input.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Shared by all recorders and by all tests in this file. SetUp clears it, so entries left by an
// earlier test cannot leak into the next.
std::vector<std::string> journal;

struct Recorder : ComponentOf<Recorder> {
    std::string tag;
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    void awake() override { journal.push_back(tag + ".awake"); }
    void onEnable() override { journal.push_back(tag + ".enable"); }
    void start() override { journal.push_back(tag + ".start"); }
    void update() override { journal.push_back(tag + ".update"); }
    void onDisable() override { journal.push_back(tag + ".disable"); }
    void onDestroy() override { journal.push_back(tag + ".destroy"); }
};

struct Pointing : ComponentOf<Pointing> {
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    // Called on the copy when an object is cloned. Both handles are offered to the map, which
    // redirects one that points into the template and leaves one that points outside it.
    void remapReferences(const CloneMap& map) override {
        map.remap(inside);
        map.remap(outside);
    }
};

// The clock comes before the world because the world is built on it and must be destroyed first.
struct WorldFixture : ::testing::Test {
    Clock clock;
    World world{clock};
    void SetUp() override {
        clock.setFixedStep(0.1);
        journal.clear();
    }
    // The clock has to move before the world runs, so that routines resumed in this frame see its
    // new number and time. With a fixed step of 0.1 set, each call advances by that step although
    // 0 is passed in.
    void frame() {
        clock.beginFrame(0);
        world.runFrame();
    }
};

using WorldTest = WorldFixture;

TEST_F(WorldTest, LifecycleRunsInOrderParentFirstAndRemovalChildrenFirst) {
    GameObject* parent = world.createObject("parent");
    parent->addComponent<Recorder>("p");
    GameObject* child = parent->createChild("child");
    child->addComponent<Recorder>("c");
    // Awake and enable run inside addComponent, before any frame. Start waits for the first frame,
    // where both starts come before either update.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.awake", "p.enable", "c.awake", "c.enable"}));
    journal.clear();
    frame();
    frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p.start", "c.start", "p.update", "c.update", "p.update", "c.update"}));
    journal.clear();
    // Only marks the pair for removal: the name stops matching at once, while the disable and
    // destroy calls come during the next frame, with no update before them.
    world.destroy(parent);
    EXPECT_EQ(world.find("parent"), nullptr);  // a removed object is no longer found
    frame();                                   // removed objects are skipped in the frame they are removed in
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
}

TEST_F(WorldTest, HiddenObjectsAreFoundByNameOnlyWhileShownAndHandlesOutliveNothing) {
    GameObject* a = world.createObject("UIManager");
    Ref<GameObject> handle(a);
    EXPECT_EQ(world.find("UIManager"), a);
    a->setActive(false);
    EXPECT_EQ(world.find("UIManager"), nullptr);
    a->setActive(true);
    world.destroy(a);
    EXPECT_TRUE(handle);  // removal waits for the end of the frame
    frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(WorldTest, ActiveStateFollowsParentsAndSendsEnableDisable) {
    GameObject* parent = world.createObject("parent");
    GameObject* child = parent->createChild("child");
    child->addComponent<Recorder>("c");
    journal.clear();
    parent->setActive(false);
    // The child's own flag is untouched by its parent. Only the combined state changes, yet the
    // child's component is told of it both times.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable"}));
}

// The references are kept in the suspended coroutine, so out and clock must outlive it. Even a
// wait of 0 seconds gives up the current frame and resumes in the next.
Routine countdown(std::vector<std::string>& out, const Clock& clock) {
    out.push_back("begin@" + std::to_string(clock.frameCount()));
    co_await WaitSeconds{0};
    out.push_back("zero@" + std::to_string(clock.frameCount()));
    co_await NextFrame{};
    out.push_back("frame@" + std::to_string(clock.frameCount()));
    co_await WaitSeconds{0.25};
    out.push_back("quarter@" + std::to_string(clock.frameCount()));
}

TEST_F(WorldTest, RoutinesRunAtOnceThenResumeInLaterFrames) {
    GameObject* o = world.createObject("o");
    auto* r = o->addComponent<Recorder>("r");
    std::vector<std::string> out;
    frame();  // frame 1
    // Runs the body at once up to its first co_await, hence begin@1 before another frame has
    // passed.
    r->startRoutine(countdown(out, clock));
    EXPECT_EQ(out, (std::vector<std::string>{"begin@1"}));
    for (int i = 0; i < 6; ++i) frame();
    // 0.25 s after frame 3 at 0.1 s a frame: time reaches 0.55 at frame 6.
    EXPECT_EQ(out, (std::vector<std::string>{"begin@1", "zero@2", "frame@3", "quarter@6"}));
    EXPECT_FALSE(r->hasRoutines());
}

// Has no end of its own; it stops only when its owner drops it.
Routine forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(WorldTest, RemovingOrHidingTheOwnerEndsItsRoutines) {
    GameObject* o = world.createObject("o");
    auto* r = o->addComponent<Recorder>("r");
    int ticks = 0;
    r->startRoutine(forever(ticks));
    frame();
    frame();
    // One tick came from startRoutine itself and one from each of the two frames. Hiding then ends
    // the routine for good, so showing the object again does not bring it back and the count stays
    // at 3.
    EXPECT_EQ(ticks, 3);
    o->setActive(false);
    o->setActive(true);
    frame();
    EXPECT_EQ(ticks, 3);
    r->startRoutine(forever(ticks));
    world.destroy(o);
    frame();
    EXPECT_EQ(ticks, 4);  // skipped in the frame of its removal, gone after
}

TEST_F(WorldTest, CloneRedirectsReferencesInsideTheTemplateOnly) {
    GameObject* outsider = world.createObject("outsider");
    auto tmpl = GameObject::create("level");
    GameObject* part = tmpl->createChild("part");
    auto* p = tmpl->addComponent<Pointing>();
    p->inside = part;
    p->outside = outsider;
    tmpl->setLocalPosition({5, 6, 0});
    GameObject* holder = world.createObject("holder");
    holder->setLocalPosition({100, 0, 0});
    // The holder sits at x = 100, so a clone that kept its local position would land at x = 105.
    // It must stay at 5 in the world.
    GameObject* clone = world.instantiate(*tmpl, holder);
    auto* cp = clone->getComponent<Pointing>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->inside.get(), clone->child(0));
    EXPECT_NE(cp->inside.get(), part);
    EXPECT_EQ(cp->outside.get(), outsider);
    EXPECT_EQ(clone->position(), (Vec3{5, 6, 0}));  // keeps the template's world placement
    EXPECT_EQ(clone->parent(), holder);
}

TEST_F(WorldTest, ReparentingKeepsWorldPlacement) {
    GameObject* a = world.createObject("a");
    a->setLocalPosition({10, 20, 0});
    a->setLocalScale({2, 2, 1});
    a->setLocalEulerAngles({0, 0, 90});
    GameObject* b = world.createObject("b");
    b->setLocalPosition({1, 1, 0});
    b->setParent(a, true);
    Vec3 p = b->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(b->lossyScale().x, 1, 1e-5);
    // The parent is scaled by 2, so a world scale of 1 needs a local scale of 0.5. The comparisons
    // allow a margin because the conversion passes through a rotation.
    EXPECT_NEAR(b->localScale().x, 0.5, 1e-5);
}

TEST_F(WorldTest, ReloadRebuildsTheSceneAndKeepsSurvivors) {
    int builds = 0;
    world.setSceneBuilder([&](World& w) {
        ++builds;
        w.createObject("scene-thing");
    });
    world.loadScene();
    // Made outside the builder, so a rebuild would not bring it back: finding the same pointer
    // afterwards means it was kept.
    GameObject* kept = world.createObject("kept");
    world.dontDestroyOnLoad(kept);
    Ref<GameObject> oldThing(world.find("scene-thing"));
    world.requestReload();
    // The reload is carried out within this frame, which calls the builder a second time. The old
    // handle empties, while the name finds the newly built object.
    frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldThing);
    EXPECT_NE(world.find("scene-thing"), nullptr);
    EXPECT_EQ(world.find("kept"), kept);
    EXPECT_TRUE(world.survivesReload(kept));
}

struct SelfRemoving : ComponentOf<SelfRemoving> {
    void awake() override { world()->destroyImmediate(gameObject()); }
};

TEST_F(WorldTest, AComponentMayRemoveItsObjectAtOnceInAwake) {
    GameObject* o = world.createObject("dup");
    Ref<GameObject> ref(o);
    // The object is gone before addComponent returns, so neither its result nor o may be used from
    // here on; the handle is what can still be asked.
    o->addComponent<SelfRemoving>();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("dup"), nullptr);
    // A further frame must run without touching the removed object.
    frame();
}

}  // namespace

namespace {

// A condition that owns memory, awaited through a temporary awaitable: the
// awaitable must survive being destroyed twice, as GCC 12 does with co_await temporaries.
Routine waitOnOwnedCondition(const int& frames, int& resumed) {
    // 200 characters are too long for a string's inner buffer, so each copy of the condition owns
    // heap memory. It is a named local so that it can be awaited twice, and frames is captured by
    // reference to see the test's later changes.
    auto ready = [&frames, text = std::string(200, 'x')] { return frames >= 3 && text.size() == 200; };
    co_await WaitUntil{ready};
    ++resumed;
    co_await WaitUntil{ready};  // the same condition, awaited again
    ++resumed;
}

TEST_F(WorldTest, WaitUntilResumesWhenItsConditionHoldsAndOwnsItsConditionSafely) {
    GameObject* o = world.createObject("o");
    auto* r = o->addComponent<Recorder>("r");
    int frames = 0, resumed = 0;
    r->startRoutine(waitOnOwnedCondition(frames, resumed));
    // The frames run with the counter at 0 and 1, and the check follows with it at 2. Raised to 3,
    // the next frame resumes the routine once. The second wait is already satisfied but still
    // takes a frame of its own.
    for (; frames < 2; ++frames) frame();
    EXPECT_EQ(resumed, 0);
    ++frames;
    frame();
    EXPECT_EQ(resumed, 1);
    frame();
    EXPECT_EQ(resumed, 2);
    EXPECT_FALSE(r->hasRoutines());
}

}  // namespace

namespace {

TEST(PointerInputFrames, PressAndReleaseInOneFrameAreBothSeenAndASecondTapStartsANewStroke) {
    PointerInput in;
    in.pushDown({10, 10});
    in.pushMove({20, 10});
    in.pushUp({20, 10});
    in.pushDown({300, 300});
    // Pushed events wait until this call gathers them into the frame. The four events give points
    // 0 to 3, and the second press, at index 3, is the one break. The third point counts although
    // it repeats the second.
    in.beginFrame();
    EXPECT_TRUE(in.pressedThisFrame());
    EXPECT_TRUE(in.releasedThisFrame());
    EXPECT_TRUE(in.held());
    EXPECT_EQ(in.strokeThisFrame().size(), 4u);
    EXPECT_EQ(in.strokeBreaks(), (std::vector<size_t>{3}));
    EXPECT_TRUE(in.startsNewStroke(3));
    EXPECT_FALSE(in.startsNewStroke(1));
    in.pushMove({310, 300});
    in.beginFrame();
    EXPECT_FALSE(in.pressedThisFrame());
    EXPECT_TRUE(in.strokeBreaks().empty());  // a held finger continues from where it was
    // The stroke opens with the last position of the frame before, so the line to (310, 300) has
    // no gap.
    EXPECT_EQ(in.strokeThisFrame().front(), (Vec2{300, 300}));
}

}  // namespace
