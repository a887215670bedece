/*
 * Runs single-instance components through a real World and checks who holds the type's slot as
 * components arrive, leave and are rebuilt by reloads. Each rule is a template argument, so each
 * combination is a type with its own static slot, and the tables can run one generic scenario per
 * type in the same World. Scenarios record what they see as plain values right after an action and
 * again after frame(), since queued removals and reloads take effect there. The last part checks
 * that an interface pointer read by lower layers follows the slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/single_instance.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Shared by all components here. SetUp empties it, and a scenario clears it again just before the
// step it watches, so that exact comparisons see that step alone.
std::vector<std::string> journal;

// One component type per rule, so that each has a slot of its own.
template <Newcomer rule, AcrossReloads reloads = AcrossReloads::dropped>
struct Single : SingleInstance<Single<rule, reloads>, rule, reloads> {
    // Another name for the static slot inherited from the base. Being static, it is shared by the
    // tests that use the same type, and they rely on it reading empty once an earlier test's World
    // is gone.
    static constexpr InstanceSlot<Single>& instance = Single::slot;
    std::string tag;
    explicit Single(std::string t = "") : tag(std::move(t)) {}
    void awake() override { journal.push_back(tag + ".awake"); }
};

// Reads the slot of T while being removed, as a neighbour on the same object would.
template <class T>
struct Onlooker : ComponentOf<Onlooker<T>> {
    void onDestroy() override { journal.push_back(T::instance ? "onlooker saw it" : "onlooker saw none"); }
};

struct SingleInstanceFixture : ::testing::Test {
    Clock clock;
    // Built from clock, so clock has to be declared first: members are constructed in the order of
    // declaration and destroyed in reverse.
    World world{clock};
    void SetUp() override {
        clock.setFixedStep(0.1);
        journal.clear();
    }
    void frame() {
        clock.beginFrame(0);
        world.runFrame();
    }
};

// Copies the tag out, so the answer can still be compared after the component has gone.
std::string holder(const std::string& none, const auto& slot) { return slot ? slot->tag : none; }

struct Arrival {
    std::string holderAtOnce;
    bool newcomerObjectAtOnce;
    bool newcomerAwoke;
    std::string holderAfterFrame;
    bool newcomerObjectAfterFrame;
    bool operator==(const Arrival&) const = default;
};

// Lets a failed comparison print the fields by name; without it the test library would show the
// struct as raw bytes.
std::ostream& operator<<(std::ostream& os, const Arrival& a) {
    return os << "{at once: " << a.holderAtOnce << ", object " << a.newcomerObjectAtOnce << ", awoke "
              << a.newcomerAwoke << "; after the frame: " << a.holderAfterFrame << ", object "
              << a.newcomerObjectAfterFrame << "}";
}

template <class T>
Arrival secondArrives(SingleInstanceFixture& f) {
    // The first component must hold the slot before a second one can count as a newcomer.
    T* first = f.world.createObject("first")->addComponent<T>("first");
    EXPECT_EQ(T::instance, first);
    journal.clear();
    // A Ref instead of a pointer, because addComponent below may remove the object before it
    // returns. The Ref then reads as false, and for the same reason the component it returns is
    // not used.
    Ref<GameObject> newcomer(f.world.createObject("second"));
    newcomer->addComponent<T>("second");
    Arrival seen;
    seen.holderAtOnce = holder("none", T::instance);
    seen.newcomerObjectAtOnce = static_cast<bool>(newcomer);
    // True when the newcomer's awake is the one entry since the clear. The rule that removes at
    // once expects false: there the newcomer goes without awaking.
    seen.newcomerAwoke = journal == std::vector<std::string>{"second.awake"};
    // Removals queued by the newcomer are carried out in this frame, which is what separates the
    // two removing rules: both end with no object, but one still had it before this call.
    f.frame();
    seen.holderAfterFrame = holder("none", T::instance);
    seen.newcomerObjectAfterFrame = static_cast<bool>(newcomer);
    return seen;
}

using SingleInstanceTest = SingleInstanceFixture;

TEST_F(SingleInstanceTest, ASecondComponentFollowsItsTypesRule) {
    struct Case {
        const char* rule;
        Arrival (*run)(SingleInstanceFixture&);
        Arrival expected;
    };
    const Case cases[] = {
        {"newcomer removes its object at the end of the frame",
         &secondArrives<Single<Newcomer::removesItsObject>>,
         {"first", true, true, "first", false}},
        {"newcomer removes its object at once",
         &secondArrives<Single<Newcomer::removesItsObjectAtOnce>>,
         {"first", false, false, "first", false}},
        {"newcomer stays outside the slot",
         &secondArrives<Single<Newcomer::stays>>,
         {"first", true, true, "first", true}},
        {"newcomer replaces the first",
         &secondArrives<Single<Newcomer::replaces>>,
         {"second", true, true, "second", true}},
    };
    // The cases leave their objects in the same World. They do not disturb each other, because the
    // next case uses another type and so another, still empty slot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.run(*this), c.expected);
    }
}

TEST_F(SingleInstanceTest, TheSlotIsClaimedWhenTheComponentFirstBecomesActive) {
    using T = Single<Newcomer::removesItsObject>;
    GameObject* hidden = world.createObject("hidden");
    hidden->setActive(false);
    // Adding the component to an inactive object leaves the slot free, so an instance waiting in a
    // hidden object does not shut out one that is already active.
    T* waiting = hidden->addComponent<T>("waiting");
    EXPECT_FALSE(T::instance);
    hidden->setActive(true);
    EXPECT_EQ(T::instance, waiting);
    EXPECT_TRUE(waiting->holdsInstance());
}

TEST_F(SingleInstanceTest, TheSlotReadsAsAbsentOnceItsComponentIsRemoved) {
    using T = Single<Newcomer::removesItsObject>;
    struct Case {
        const char* removal;
        void (*remove)(World&, T&);
        // Whether the slot must still read as filled between the request and the end of the frame:
        // a queued removal leaves the component in use until then.
        bool presentUntilFrameEnd;
    };
    const Case cases[] = {
        {"object removed at once", [](World& w, T& t) { w.destroyImmediate(t.gameObject()); }, false},
        {"object removed at the end of the frame", [](World& w, T& t) { w.destroy(t.gameObject()); }, true},
        {"component alone removed at the end of the frame", [](World& w, T& t) { w.destroy(&t); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removal);
        T* live = world.createObject("holder")->addComponent<T>("live");
        ASSERT_EQ(T::instance, live);
        c.remove(world, *live);
        EXPECT_EQ(static_cast<bool>(T::instance), c.presentUntilFrameEnd);
        frame();
        EXPECT_FALSE(T::instance);
        EXPECT_EQ(T::instance.get(), nullptr);

        // With the first gone, the next one is no newcomer: it takes the slot and stays.
        T* next = world.createObject("next")->addComponent<T>("next");
        // Gives a queued removal the chance to run. Had next been taken for a newcomer, it would
        // pass a check made at once and be gone after this frame.
        frame();
        EXPECT_EQ(T::instance, next);
        // Empties the slot for the next case, whose live component would otherwise arrive as a
        // newcomer and fail the assertion above.
        world.destroyImmediate(next->gameObject());
    }
}

TEST_F(SingleInstanceTest, ANeighbourRemovedWithItAlreadySeesNoInstance) {
    using T = Single<Newcomer::removesItsObject>;
    GameObject* o = world.createObject("holder");
    o->addComponent<T>("live");
    o->addComponent<Onlooker<T>>();
    // Drops the entry from live's awake, which would spoil the exact comparison below.
    journal.clear();
    world.destroy(o);
    frame();
    // One entry means the onlooker was told once, and its text that the slot was already empty by
    // then.
    EXPECT_EQ(journal, std::vector<std::string>{"onlooker saw none"});
}

template <class T>
std::vector<std::string> acrossTwoReloads(SingleInstanceFixture& f) {
    // Counts the builds: loadScene gives built1, the two reloads built2 and built3. The builder is
    // called again on reloads, so it shares ownership of the counter instead of referring to a
    // local.
    auto built = std::make_shared<int>(0);
    f.world.setSceneBuilder(
        [built](World& w) { w.createObject("scene")->addComponent<T>("built" + std::to_string(++*built)); });
    f.world.loadScene();
    std::vector<std::string> holders;
    for (int reload = 0; reload < 2; ++reload) {
        f.world.requestReload();
        f.frame();  // the reload runs at the end of this frame
        f.frame();  // removals queued by the reloaded scene run at the end of this one
        holders.push_back(holder("none", T::instance));
        // The mark tells a holder that will outlive the next reload from one that belongs to the
        // scene and goes with it.
        if (T* t = T::instance) holders.back() += f.world.survivesReload(t->gameObject()) ? " (kept)" : " (in scene)";
    }
    return holders;
}

TEST_F(SingleInstanceTest, ReloadsKeepTheFirstOnlyWhereTheTypeAsksForIt) {
    struct Case {
        const char* rule;
        std::vector<std::string> (*run)(SingleInstanceFixture&);
        std::vector<std::string> expected;
    };
    // In the second case the rule is still that newcomers remove themselves, yet built2 stays. So
    // the old scene's holder must have left the slot before the rebuilt one wakes. In the first
    // case built1 is kept, and built2 and built3 each meet a filled slot and go.
    const Case cases[] = {
        {"kept across reloads: the first stays, each rebuilt one removes itself",
         &acrossTwoReloads<Single<Newcomer::removesItsObject, AcrossReloads::kept>>,
         {"built1 (kept)", "built1 (kept)"}},
        {"not kept: each reload's fresh one becomes the instance",
         &acrossTwoReloads<Single<Newcomer::removesItsObject>>,
         {"built2 (in scene)", "built3 (in scene)"}},
        {"newest replaces, kept: each rebuilt one takes over and is kept in turn",
         &acrossTwoReloads<Single<Newcomer::replaces, AcrossReloads::kept>>,
         {"built2 (kept)", "built3 (kept)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.run(*this), c.expected);
    }
}

// What a lower layer knows of a single-instance type.
struct Speaker {
    // One pointer for all PublishedSingle types, unlike the slots, which are separate for each
    // type.
    static inline Ref<Speaker> current;
    virtual std::string name() const = 0;

protected:
    // Protected and not virtual, so code holding a Speaker can call it but cannot delete it.
    ~Speaker() = default;
};

template <Newcomer rule>
struct PublishedSingle : SingleInstance<PublishedSingle<rule>, rule, AcrossReloads::dropped, Component, Speaker>,
                         Speaker {
    std::string tag;
    explicit PublishedSingle(std::string t = "") : tag(std::move(t)) {}
    std::string name() const override { return tag; }
};

std::string speaking() { return Speaker::current ? Speaker::current->name() : "none"; }

// Who speaks: the first alone, then with the newcomer, then once the first is gone.
template <Newcomer rule>
std::vector<std::string> speakersAsOneComesAndTheFirstGoes(SingleInstanceFixture& f) {
    using T = PublishedSingle<rule>;
    // The pointer is shared between the cases, and the replacing one ends with second still
    // speaking; without this its speaker would carry over.
    Speaker::current = nullptr;
    std::vector<std::string> seen;
    GameObject* first = f.world.createObject("first");
    first->addComponent<T>("first");
    seen.push_back(speaking());
    f.world.createObject("second")->addComponent<T>("second");
    f.frame();
    seen.push_back(speaking());
    // Under the replacing rule first no longer holds the slot, so its removal must leave second
    // speaking. Under the staying rule second is alive but outside the slot, and is not promoted:
    // the result is none.
    f.world.destroy(first);
    f.frame();
    seen.push_back(speaking());
    return seen;
}

TEST_F(SingleInstanceTest, TheInterfaceALowerLayerReadsFollowsTheSlot) {
    struct Case {
        const char* rule;
        std::vector<std::string> (*run)(SingleInstanceFixture&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the newcomer replaces: it speaks until it goes",
         &speakersAsOneComesAndTheFirstGoes<Newcomer::replaces>,
         {"first", "second", "second"}},
        {"the newcomer stays outside the slot: it never speaks",
         &speakersAsOneComesAndTheFirstGoes<Newcomer::stays>,
         {"first", "first", "none"}},
        {"the newcomer removes itself: the first speaks until it goes",
         &speakersAsOneComesAndTheFirstGoes<Newcomer::removesItsObject>,
         {"first", "first", "none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.run(*this), c.expected);
    }
}

}  // namespace
