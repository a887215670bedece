/*
 * Checks the hand inside a level that demonstrates the erasing gesture. The first test runs frames
 * and follows its position and its alpha while a finger goes down and up. The second feeds the
 * level reader faulty fields and expects errors that name them. The last reads the shipped level
 * files without running them and computes from the swipe whether the hand would ever cover an
 * answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/erase/erasable_surface.h"
#include "engine/render/sprite.h"
#include "game/erasable_part.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/rules/type1/prefab_level_controller_type1.h"
#include "game/tutorial_hand.h"
#include "rules_fixture.h"
#include "support/game_fixture.h"

namespace {

// One stroke moves the hand 200 right and 40 down in half a second. It starts at -300, 300, well
// away from A at the centre.
const std::string kSwipingLevel =
    levelJson(R"({"name": "Level", "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["A"]}],)"
              R"( "children": [)" +
              squareNode("A", 0, 0) +
              R"(, {"name": "Hand", "sprite": "art/square.svg", "size": [16, 16], "position": [-300, 300],)"
              R"( "components": [{"type": "SwipingHand", "swipe": [200, -40], "seconds": 0.5}]}]})");

// The hand rubs along its swipe and back, and is out of sight exactly while a finger is down.
TEST(SwipingHand, RubsAlongItsSwipeAndBackAndStepsAsideWhileAFingerIsDown) {
    RulesScene scene;
    ASSERT_NE(scene.load(kSwipingLevel), nullptr);
    engine::GameObject* hand = scene.find("Hand");
    ASSERT_NE(hand, nullptr);
    auto* swiping = hand->getComponent<SwipingHand>();
    ASSERT_NE(swiping, nullptr);
    auto* sprite = hand->getComponent<engine::Sprite>();
    ASSERT_NE(sprite, nullptr);
    const engine::Vec3 place = hand->localPosition();
    float furthest = 0;
    // 60 frames are one second, enough for the way out and the way back at half a second each.
    for (int frame = 0; frame < 60; ++frame) {
        scene.frames(1);
        const engine::Vec3 p = hand->localPosition();
        furthest = std::max(furthest, p.x - place.x);
        // Always on the line of the swipe.
        EXPECT_NEAR((p.y - place.y) * 200, (p.x - place.x) * -40, 0.5f);
    }
    EXPECT_GT(furthest, 190) << "it reaches the end of its swipe";
    struct Moment {
        float t, along;
    };
    // The way out lasts 0.5 seconds and so does the way back; at 1.3 the hand rests at its start,
    // and at 2.0 it is at the far end again, so a new round began at 1.5.
    for (Moment m : {Moment{0, 0}, Moment{0.25f, 0.5f}, Moment{0.5f, 1}, Moment{0.75f, 0.5f}, Moment{1.0f, 0},
                     Moment{1.3f, 0}, Moment{2.0f, 1}})
        EXPECT_NEAR(swiping->stroke(m.t), m.along, 1e-4f) << m.t;

    EXPECT_EQ(sprite->color.a, 1);
    scene.game.rt->pointer.pushDown({20, 20});
    scene.frames(1);
    EXPECT_TRUE(swiping->hidden());
    // Being out of sight is read from the sprite's alpha, 0 while the finger is down and 1
    // otherwise.
    EXPECT_EQ(sprite->color.a, 0);
    scene.frames(5);
    EXPECT_EQ(sprite->color.a, 0) << "hidden for as long as the finger is down";
    scene.game.rt->pointer.pushUp({20, 20});
    scene.frames(1);
    EXPECT_FALSE(swiping->hidden());
    EXPECT_EQ(sprite->color.a, 1);
}

TEST(SwipingHand, ASwipeOutOfBoundsOrAnOddDurationIsRefusedByName) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    TempDir content;
    // The picture has to exist, so that a refusal comes from the hand's own field and not from a
    // missing file.
    content.write("art/square.svg", kSquareSvg);
    struct Case {
        const char* fields;
        const char* fault;
    };
    // These cover a swipe that is too long, one with a single number, a duration at zero and one
    // too long, and a field the component does not know.
    for (Case c :
         {Case{R"("swipe": [3000, 0])", "swipe"}, Case{R"("swipe": [1])", "swipe"}, Case{R"("seconds": 0)", "seconds"},
          Case{R"("seconds": 11)", "seconds"}, Case{R"("speed": 2)", "speed"}}) {
        SCOPED_TRACE(c.fields);
        const std::string level = levelJson(
            R"({"name": "Level", "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["A"]}],)"
            R"( "children": [)" +
            squareNode("A", 0, 0) + R"(, {"name": "Hand", "sprite": "art/square.svg", "size": [16, 16],)" +
            R"( "components": [{"type": "SwipingHand", )" + c.fields + "}]}]}");
        LevelReadResult r = readLevelText(level, "hand.json", content.str(), registry);
        // The error text is read only after the result is known to be a failure.
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.fault), std::string::npos) << r.error();
    }
}

// The shipped hands of levels 1 to 3 all show the gesture; from level 2 on their whole
// stroke stays clear of every part that must go.
TEST(SwipingHand, TheShippedHandsSwipeAndFromLevelTwoOnNeverOverTheAnswer) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    const std::string data = shippedDataDir();
    for (auto [number, file] :
         {std::pair{1, "01-sunny-day.json"}, {2, "02-odd-fruit.json"}, {3, "03-hidden-key.json"}}) {
        SCOPED_TRACE(file);
        LevelReadResult r = readLevelFile(data + "/levels/" + file, data, registry);
        ASSERT_TRUE(r) << r.error();
        // The template is read only; the lookups just want a plain object.
        auto& root = const_cast<engine::GameObject&>(*r.value().entry.levelPrefab);
        const engine::GameObject* hand = root.findInTree("Hand");
        ASSERT_NE(hand, nullptr);
        const auto* swiping = hand->getComponent<SwipingHand>();
        ASSERT_NE(swiping, nullptr);
        EXPECT_GT(std::hypot(swiping->swipe.x, swiping->swipe.y), 100) << "a stroke the eye can follow";
        // Level 1 is held to the length of its swipe only; its hand may pass over the answer.
        if (number < 2) continue;
        const auto* rule = root.getComponent<PrefabLevelControllerType1>();
        ASSERT_NE(rule, nullptr);
        const engine::Vec2 handSize = hand->getComponent<engine::Sprite>()->size;
        const engine::Vec3 from = hand->localPosition();
        // Local positions of hand and target are compared directly, which is valid only while both
        // are placed in the same parent space.
        for (const auto& target : rule->deleteThis) {
            ASSERT_TRUE(target);
            const engine::GameObject* t = target->gameObject();
            const engine::Vec2 size = t->child(0)->getComponent<engine::ErasableSurface>()->size;
            // 21 points from start to end are tested, a twentieth of the swipe apart.
            for (int step = 0; step <= 20; ++step) {
                const float k = static_cast<float>(step) / 20;
                const float x = from.x + swiping->swipe.x * k, y = from.y + swiping->swipe.y * k;
                // Two upright boxes are apart when their centres differ by more than half their
                // summed sizes on at least one axis. A hand 16 wide and a part 20 wide are clear
                // of each other beyond 18.
                const bool apart = std::abs(x - t->localPosition().x) > (handSize.x + size.x) / 2 ||
                                   std::abs(y - t->localPosition().y) > (handSize.y + size.y) / 2;
                EXPECT_TRUE(apart) << "the hand covers " << t->name() << " at " << k << " of its stroke";
            }
        }
    }
}

}  // namespace
