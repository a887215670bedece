/*
 * Samples the easing curves at chosen fractions, then runs tweens on a headless runtime and reads
 * back the values they write. The scene holds one object, and tween time moves only through
 * frames(), where 60 frames make one second. The durations are therefore checked as frame counts:
 * half a second is frames(30).
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "support/headless_runtime.h"

namespace {

namespace tw = engine::tween;

TEST(Easing, InOutCubicAndTheOthersMeetTheirDefinitionAndClampTheFraction) {
    struct Case {
        tw::Ease ease;
        float t, value;
    };
    // In-out cubic is 4t^3 up to the half and 1 - 4(1-t)^3 after it: 0.25 gives 4 * 0.015625 =
    // 0.0625, and 0.9 gives 1 - 4 * 0.001 = 0.996. Fractions of -1 and 2 give the end values 0 and
    // 1.
    for (const Case& c :
         {Case{tw::Ease::InOutCubic, 0, 0}, Case{tw::Ease::InOutCubic, 0.25f, 0.0625f},
          Case{tw::Ease::InOutCubic, 0.5f, 0.5f}, Case{tw::Ease::InOutCubic, 0.75f, 0.9375f},
          Case{tw::Ease::InOutCubic, 0.9f, 0.996f}, Case{tw::Ease::InOutCubic, 1, 1}, Case{tw::Ease::InOutCubic, -1, 0},
          Case{tw::Ease::InOutCubic, 2, 1}, Case{tw::Ease::Linear, 0.3f, 0.3f}, Case{tw::Ease::OutQuad, 0.5f, 0.75f}}) {
        SCOPED_TRACE("t " + std::to_string(c.t));
        EXPECT_NEAR(tw::ease(c.ease, c.t), c.value, 1e-5);
    }
    // Just below and at the half, the two pieces of in-out cubic meet.
    EXPECT_NEAR(tw::ease(tw::Ease::InOutCubic, 0.4999f), tw::ease(tw::Ease::InOutCubic, 0.5f), 1e-3);
}

struct TweenScene {
    TweenScene() { object = game.rt->world.createObject("Thing"); }
    HeadlessRuntime game;
    engine::GameObject* object = nullptr;
};

TEST(Tween, RunsOnTheFrameClockAfterItsDelayFromTheValueItFindsThen) {
    TweenScene s;
    s.object->setLocalScale({2, 2, 2});
    tw::scaleTo(*s.object, {4, 4, 4}, {.duration = 1, .delay = 0.5f, .ease = tw::Ease::Linear});
    s.object->setLocalScale({0, 0, 0});  // changed before the delay is over: the tween starts from here
    s.game.frames(30);
    EXPECT_NEAR(s.object->localScale().x, 0, 1e-4) << "still in its delay";
    s.game.frames(30);
    // Half way from 0 to 4. A start value taken at the call would have been 2, giving 3 here.
    EXPECT_NEAR(s.object->localScale().x, 2, 1e-4);
    s.game.frames(30);
    EXPECT_NEAR(s.object->localScale().x, 4, 1e-4);
    EXPECT_FALSE(tw::isTweening(*s.object));
    s.game.frames(10);
    EXPECT_NEAR(s.object->localScale().x, 4, 1e-4) << "a finished tween writes no more";
}

TEST(Tween, ANewTweenOfTheSamePropertyReplacesTheOldOneOthersRunOn) {
    TweenScene s;
    auto* image = s.object->addComponent<engine::ui::Image>();
    image->color = {0, 0, 0, 0};
    tw::colorTo(*image, {1, 1, 1, 1}, {.duration = 1, .ease = tw::Ease::Linear});
    tw::scaleTo(*s.object, {3, 3, 3}, {.duration = 1, .ease = tw::Ease::Linear});
    s.game.frames(30);
    // This tween and the one it replaces would both end at frame 60 with blue at 1. Red tells them
    // apart: 0 from the new one, 1 from the old.
    tw::colorTo(*image, {0, 0, 1, 1}, {.duration = 0.5f, .ease = tw::Ease::Linear});
    s.game.frames(30);
    EXPECT_NEAR(image->color.r, 0, 1e-4);
    EXPECT_NEAR(image->color.b, 1, 1e-4);
    EXPECT_NEAR(s.object->localScale().x, 3, 1e-4);
}

TEST(Tween, EndsWithItsObject) {
    TweenScene s;
    engine::GameObject* child = s.object->createChild("Child");
    tw::scaleTo(*child, {5, 5, 5}, {.duration = 2});
    s.game.frames(10);
    EXPECT_TRUE(tw::isTweening(*child));
    s.game.rt->world.destroy(s.object);
    // The tween had 110 frames to go, so this runs well past its end.
    s.game.frames(200);  // nothing is left to write to a removed object
    EXPECT_EQ(s.game.rt->world.find("Child"), nullptr);
}

TEST(Tween, PausesWhileItsObjectIsHidden) {
    TweenScene s;
    tw::scaleTo(*s.object, {2, 2, 2}, {.duration = 1, .ease = tw::Ease::Linear});
    s.object->setLocalScale({0, 0, 0});
    s.game.frames(30);
    const float half = s.object->localScale().x;
    s.object->setActive(false);
    s.game.frames(60);
    EXPECT_EQ(s.object->localScale().x, half);
    s.object->setActive(true);
    // 30 frames of the tween are left, since the 60 hidden ones did not count; 40 carry it past
    // its end.
    s.game.frames(40);
    EXPECT_NEAR(s.object->localScale().x, 2, 1e-4);
}

}  // namespace
