/*
 * Checks the gauges that turn erased pixels into a number and a needle angle. A test loads a level
 * whose root carries both a type 1 rule and a gauge plugin, erases pixels straight from the parts,
 * then presses and releases through the pointer. The gauge is read while the finger is down and
 * again after the release, when the rule has judged and a failed attempt has put the parts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/ui/widgets.h"
#include "game/rules/gauges/gauges.h"
#include "rules_fixture.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Same rotation, whatever Euler triple names it.
void expectRotation(const Quat& actual, Vec3 euler) {
    const Quat expected = Quat::fromEuler(euler);
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped below; for unit quaternions a size of 1 means the two agree.
    const float dot = actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f) << "expected Euler " << euler.x << " " << euler.y << " " << euler.z;
}

// The frame lets the gauge update while the finger is down. The pointer stays down afterwards, so
// release has to follow.
void hold(RulesScene& scene) {
    scene.game.rt->pointer.pushDown({20, 20});
    scene.frames(1);
}

void release(RulesScene& scene) {
    scene.game.rt->pointer.pushUp({20, 20});
    scene.frames(1);
}

const std::string kScale = levelJson(
    R"({"name": "Level", "components": [
          {"type": "PrefabLevelControllerType1", "deleteThis": ["Small"], "dontCareThis": ["Big"]},
          {"type": "PrefabLevelControllerLevel18Plugin", "breadSmall": "Small", "breadBig": "Big", "number": "Weight", "kim": "Needle"}],
        "children": [)" +
    squareNode("Small", -100, 0, 20) + "," + squareNode("Big", 100, 0, 20) +
    R"(, {"name": "Weight", "position": [0, -300]}, {"name": "Needle", "position": [0, -200]}]})");

}  // namespace

// The weight is 100 - (20 x small + 80 x big), halves to the even neighbour.
TEST(RulesGauges, TheScaleShowsTheWeightLeftAndTurnsItsNeedle) {
    struct Case {
        int smallPixels, bigPixels;  // of 400 each
        std::string text;
        float needle;  // z while held
    };
    // While held, the needle stands at 100 minus twice the percent: 50 of 400 pixels of Small give
    // 20 x 50 / 400 = 2.5, so z is 95.
    const Case cases[] = {
        {0, 0, "100 g", 100}, {50, 0, "98 g", 95},  // percent 2.5: 97.5 goes to 98
        {150, 0, "92 g", 85},                       // percent 7.5: 92.5 goes to 92
        {400, 0, "80 g", 60}, {0, 200, "60 g", 20}, {400, 400, "0 g", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RulesScene scene;
        scene.load(kScale);
        auto* gauge = scene.levelRoot()->getComponent<PrefabLevelControllerLevel18Plugin>();
        auto* text = scene.find("Weight")->getComponent<engine::ui::Text>();
        ASSERT_NE(text, nullptr);
        RulesScene::erasePixels(*scene.part("Small"), c.smallPixels);
        RulesScene::erasePixels(*scene.part("Big"), c.bigPixels);
        hold(scene);
        EXPECT_EQ(text->text, c.text);
        expectRotation(scene.find("Needle")->rotation(), {0, 180, c.needle});
        release(scene);
        // At the release the needle rests. The rule judged first: a wrong attempt put the
        // bread back and the scale shows it so; a solved one left it as it was.
        expectRotation(scene.find("Needle")->rotation(), {0, 180, 100});
        // 280 of 400 pixels is 0.7. Small is the one target and Big is ignored, so erasing both
        // solves the level while erasing half of Big alone fails it.
        const bool solved = c.smallPixels > 280;
        EXPECT_EQ(text->text, solved ? c.text : "100 g");
        EXPECT_NEAR(gauge->percent, solved ? 20.0 * c.smallPixels / 400 + 80.0 * c.bigPixels / 400 : 0, 1e-4);
    }
}

// The erased share is read as a percent and the held needle turns to its negative: 100 of 400
// pixels give 25 and z -25. After the release z is -50, although the percent is 0 by then.
TEST(RulesGauges, TheClothNeedleFollowsTheClothAndRestsAtTheRelease) {
    RulesScene scene;
    scene.load(levelJson(
        R"({"name": "Level", "components": [
              {"type": "PrefabLevelControllerType1", "deleteThis": ["Cloth"]},
              {"type": "PrefabLevelControllerNewLevel3Plugin", "cloth": "Cloth", "kim": "Needle"}],
            "children": [)" +
        squareNode("Cloth", 0, 0, 20) + R"(, {"name": "Needle", "position": [0, -200]}]})"));
    auto* gauge = scene.levelRoot()->getComponent<PrefabLevelControllerNewLevel3Plugin>();
    GameObject* needle = scene.find("Needle");
    const Vec3 untouched = needle->localEulerAngles();
    scene.frames(2);
    EXPECT_EQ(needle->localEulerAngles(), untouched) << "nothing moves while the finger is up";
    RulesScene::erasePixels(*scene.part("Cloth"), 100);
    hold(scene);
    EXPECT_NEAR(gauge->percent, 25, 1e-4);
    expectRotation(needle->rotation(), {0, 0, -25});
    release(scene);
    expectRotation(needle->rotation(), {0, 0, -50});
    EXPECT_NEAR(gauge->percent, 0, 1e-4) << "the failed attempt put the cloth back before the gauge read it";
}
