#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/screen_orientation.h"

namespace {

// Where a picture's right-hand edge points on the screen (y down), after mirror and turn.
engine::Vec2 rightEdgeOnScreen(engine::ScreenOrientation o) {
    float a = o.angle * 3.14159265f / 180.0f;
    float x = o.mirrored ? -1.0f : 1.0f;
    return {x * std::cos(a), x * std::sin(a)};
}

TEST(ScreenOrientation, FollowsTheWholeRotationIncludingHalfTurnsAboutTheVerticalAxis) {
    engine::Clock clock;
    engine::World world(clock);
    struct Case {
        engine::Vec3 euler;
        engine::Vec3 scale;
        bool mirrored;
        engine::Vec2 rightEdge;  // screen direction of the local +x axis
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, false, {1, 0}},
        {{0, 0, 90}, {1, 1, 1}, false, {0, -1}},  // a quarter turn counter-clockwise points up
        {{0, 180, 0}, {1, 1, 1}, true, {-1, 0}},  // seen from behind: mirrored
        {{0, 180, 100}, {1, 1, 1}, true, {-std::cos(1.745329f), -std::sin(1.745329f)}},
        {{0, 0, 0}, {-1, 1, 1}, true, {-1, 0}},
    };
    for (const Case& c : cases) {
        engine::GameObject* o = world.createObject("needle");
        o->setLocalEulerAngles(c.euler);
        o->setLocalScale(c.scale);
        engine::ScreenOrientation got = engine::screenOrientation(*o);
        EXPECT_EQ(got.mirrored, c.mirrored) << c.euler.y << "," << c.euler.z;
        engine::Vec2 edge = rightEdgeOnScreen(got);
        EXPECT_NEAR(edge.x, c.rightEdge.x, 1e-4) << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(edge.y, c.rightEdge.y, 1e-4) << c.euler.y << "," << c.euler.z;
        world.destroyImmediate(o);
    }
}

}  // namespace
