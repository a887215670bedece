#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

struct Host : ComponentOf<Host> {};

struct RoutineNestingFixture : ::testing::Test {
    Clock clock;
    World world{clock};
    void SetUp() override { clock.setFixedStep(0.1); }
    void frame() {
        clock.beginFrame(0);
        world.runFrame();
    }
    std::string at(const std::string& what) const { return what + "@" + std::to_string(clock.frameCount()); }
};

using RoutineNesting = RoutineNestingFixture;

Routine child(RoutineNestingFixture& f, std::vector<std::string>& out, int frames) {
    out.push_back(f.at("child.begin"));
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    out.push_back(f.at("child.end"));
}

Routine parent(RoutineNestingFixture& f, std::vector<std::string>& out) {
    out.push_back(f.at("parent.begin"));
    co_await child(f, out, 2);
    out.push_back(f.at("parent.after-waiting-child"));
    co_await child(f, out, 0);  // finishes at once: no frame is lost
    out.push_back(f.at("parent.end"));
}

TEST_F(RoutineNesting, AParentRunsItsChildAtOnceAndGoesOnInTheFrameTheChildEnds) {
    auto* host = world.createObject("o")->addComponent<Host>();
    frame();
    std::vector<std::string> out;
    host->startRoutine(parent(*this, out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent.begin@1", "child.begin@1"}));
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(
        out, (std::vector<std::string>{"parent.begin@1", "child.begin@1", "child.end@3", "parent.after-waiting-child@3",
                                       "child.begin@3", "child.end@3", "parent.end@3"}));
    EXPECT_FALSE(host->hasRoutines());
}

Routine countingChild(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitSeconds{0};
    }
}

Routine parentOfEndless(int& ticks) { co_await countingChild(ticks); }

TEST_F(RoutineNesting, AChildEndsWithItsParent) {
    GameObject* o = world.createObject("o");
    auto* host = o->addComponent<Host>();
    int ticks = 0;
    host->startRoutine(parentOfEndless(ticks));
    frame();
    frame();
    EXPECT_EQ(ticks, 3);
    o->setActive(false);  // ends the parent, and the child inside it
    o->setActive(true);
    frame();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(host->hasRoutines());
}

// The component's own routine removes its object at once, then keeps using the
// component: the removal must wait until the routine has yielded.
struct RemovesItselfLater : ComponentOf<RemovesItselfLater> {
    std::vector<std::string>* out = nullptr;
    void onDestroy() override { out->push_back("destroyed"); }
    Routine removeOwnObject() {
        co_await NextFrame{};
        world()->destroyImmediate(gameObject());
        out->push_back("after removal, still " + gameObject()->name());
    }
};

TEST_F(RoutineNesting, ARoutineRemovingItsOwnObjectAtOnceFinishesBeforeTheObjectGoes) {
    GameObject* o = world.createObject("self");
    Ref<GameObject> ref(o);
    auto* c = o->addComponent<RemovesItselfLater>();
    std::vector<std::string> out;
    c->out = &out;
    c->startRoutine(c->removeOwnObject());
    frame();
    EXPECT_EQ(out, (std::vector<std::string>{"after removal, still self", "destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("self"), nullptr);
}

struct RemovesItselfInItsFirstRun : ComponentOf<RemovesItselfInItsFirstRun> {
    bool finished = false;
    Routine run() {
        world()->destroyImmediate(gameObject()->parent());  // an ancestor of its own object
        finished = true;
        co_return;
    }
};

TEST_F(RoutineNesting, ARoutineRemovingAnAncestorBeforeItsFirstWaitIsSafe) {
    GameObject* top = world.createObject("top");
    auto* c = top->createChild("inner")->addComponent<RemovesItselfInItsFirstRun>();
    Ref<GameObject> ref(top);
    c->startRoutine(c->run());
    EXPECT_TRUE(ref);  // still there: the routine that asked is on the stack
    EXPECT_EQ(world.find("top"), nullptr);
    frame();
    EXPECT_FALSE(ref);
}

// A routine started from update runs up to its first wait at once, and its next
// step comes in a later frame even when it waits zero seconds.
struct StartsInUpdate : ComponentOf<StartsInUpdate> {
    RoutineNestingFixture* f = nullptr;
    std::vector<std::string> out;
    bool started = false;
    Routine step() {
        out.push_back(f->at("begin"));
        co_await WaitSeconds{0};
        out.push_back(f->at("resumed"));
    }
    void update() override {
        if (started) return;
        started = true;
        startRoutine(step());
    }
};

TEST_F(RoutineNesting, ARoutineStartedFromUpdateResumesOnlyInALaterFrame) {
    auto* c = world.createObject("o")->addComponent<StartsInUpdate>();
    c->f = this;
    frame();
    EXPECT_EQ(c->out, (std::vector<std::string>{"begin@1"}));
    frame();
    EXPECT_EQ(c->out, (std::vector<std::string>{"begin@1", "resumed@2"}));
}

// A removal asked for while removals are being carried out is carried out in the same frame.
struct RemovesAnotherOnDestroy : ComponentOf<RemovesAnotherOnDestroy> {
    Ref<GameObject> next;
    void onDestroy() override {
        if (GameObject* n = next.get()) world()->destroy(n);
    }
};

TEST_F(RoutineNesting, RemovalsQueuedByRemovalsHappenInTheSameFrame) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    GameObject* c = world.createObject("c");
    a->addComponent<RemovesAnotherOnDestroy>()->next = b;
    auto* onB = b->addComponent<RemovesAnotherOnDestroy>();
    onB->next = c;
    Ref<GameObject> rb(b), rc(c);
    world.destroy(a);
    frame();
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
}

}  // namespace
