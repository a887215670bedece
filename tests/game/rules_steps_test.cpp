/*
 * Checks how the level rules judge an attempt at the moment the finger goes up. A test builds a
 * level from JSON, erases pixels directly on the parts instead of drawing strokes, sends a
 * release, and reads the result from the parts, the tick container, the fail records and the
 * counters in DataManager. Solving advances those counters, so many tests release again afterwards
 * to prove that a level counts once. Pointers to a rule or part belong to the loaded level and may
 * be gone once a win picture or a next phase has replaced it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/erase/erasable_surface.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/layers.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/rules/level27/prefab_level_controller_level27.h"
#include "game/rules/level40/prefab_level_controller_level40.h"
#include "game/rules/type1/prefab_level_controller_type1.h"
#include "game/rules/type2/prefab_level_controller_type2.h"
#include "game/rules/type3/prefab_level_controller_type3.h"
#include "game/tick_container.h"
#include "rules_fixture.h"

using engine::GameObject;

namespace {

// Puts the rule on the root and adds squares named A, B, C and so on, 100 apart from x -150: three
// parts stand at -150, -50 and 50, and a fourth, D, at 150. The rule text may name any of these
// letters. Extra children come first in the list.
std::string partsLevel(const std::string& rule, const std::string& templates, int count = 3,
                       const std::string& extraChildren = "") {
    std::string children = extraChildren;
    for (int i = 0; i < count; ++i) {
        // Tests the text rather than the index, because extra children may already stand before
        // the first square.
        if (!children.empty()) children += ",";
        children += squareNode(std::string(1, static_cast<char>('A' + i)), -150.0f + 100.0f * i, 0);
    }
    return levelJson(R"({"name": "Level", "components": [)" + rule + R"(], "children": [)" + children + "]}",
                     templates);
}

// A and B have to go, C has to stay. The rule refers to its win picture and tick by their keys in
// the templates, and the tick's y of 20 is the offset above the part that the first test expects.
const std::string kType2 = partsLevel(
    R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "winPrefab": "win", "tick": "tick"})",
    R"("win": {"name": "Won"}, "tick": {"name": "Tick", "position": [0, 20]})");

}  // namespace

TEST(RulesType2, TargetsAreTickedAtTheirOwnReleasesAndTicksSurviveAFailure) {
    RulesScene scene;
    scene.load(kType2);
    auto* rule = scene.levelRoot()->getComponent<PrefabLevelControllerType2>();
    ErasablePart* a = scene.part("A");
    ErasablePart* b = scene.part("B");
    ErasablePart* c = scene.part("C");

    // A part counts as erased beyond 0.7 of its 100 pixels, so 80 ticks A while 60 leaves B
    // standing. One release can therefore tick one target and put another back.
    RulesScene::erasePixels(*a, 80);
    RulesScene::erasePixels(*b, 60);  // not enough: put back
    scene.releaseAway();
    EXPECT_EQ(rule->num, 1);
    EXPECT_FALSE(a->shown());
    EXPECT_TRUE(b->shown());
    ASSERT_EQ(scene.ticks->gameObject()->childCount(), 1u);
    // The tick sits where the template places it under the part, moved to the container.
    GameObject* tick = scene.ticks->gameObject()->child(0);
    EXPECT_EQ(tick->name(), "Tick");
    // World positions are compared, since the tick now hangs under the container and no longer
    // shares a parent with the part.
    EXPECT_NEAR(tick->position().x, a->gameObject()->position().x, 1e-3);
    EXPECT_NEAR(tick->position().y, a->gameObject()->position().y + 20, 1e-3);
    // A frame passes before the erased fraction is read, so the test does not demand that the
    // pixels are back at the release itself.
    scene.frames(1);
    EXPECT_EQ(b->erasedFraction(), 0.0f);
    EXPECT_EQ(scene.pulses(), 1);

    // A protected part erased: everything but the earlier tick goes back, B earns none.
    RulesScene::erasePixels(*b, 100);
    // 71 of 100 is just beyond 0.7, enough for C to spoil the release in which B would have earned
    // its tick.
    RulesScene::erasePixels(*c, 71);
    scene.releaseAway();
    EXPECT_EQ(rule->num, 1) << "B was erased in the release that took C";
    EXPECT_TRUE(b->shown());
    EXPECT_EQ(DataManager::currentLevel(), 1);
    EXPECT_EQ(scene.ticks->gameObject()->childCount(), 1u);
    scene.frames(1);
    EXPECT_EQ(b->erasedFraction(), 0.0f);
    EXPECT_EQ(c->erasedFraction(), 0.0f);

    // B on its own: ticked, and with nothing left to erase the level is solved.
    RulesScene::erasePixels(*b, 100);
    // A needs no second erase: its tick from the first release still counts, so B completes the
    // pair.
    scene.releaseAway();
    EXPECT_EQ(DataManager::currentLevel(), 2);
    EXPECT_NE(scene.find("Won"), nullptr);
    // The count was 1 after the first release; the failed release and the solving one together
    // bring the other two.
    EXPECT_EQ(scene.pulses(), 3);
}

// At a release that erased a part to keep beyond 0.7, the targets erased in that release earn
// no tick; ticks of earlier releases stay. C is the part to keep (100 pixels, so 70 is 0.7).
TEST(RulesType2, AReleaseThatErasesAPartToKeepTicksNothingButKeepsEarlierTicks) {
    struct Case {
        const char* name;
        bool tickAFirst;  // A erased and ticked at an earlier, clean release
        int bPixels;      // then, in one release: B and C erased so far
        int cPixels;
        int ticksAfter;
        bool bShownAfter;
    };
    // The tick count includes the one A may have earned earlier. A count of 2 therefore means both
    // targets are done and the level is solved, which needs C at 70 or less: 70 of 100 is not
    // beyond 0.7.
    const Case cases[] = {
        {"everything in one stroke", false, 100, 100, 0, true},
        {"part to keep just beyond 0.7", false, 100, 71, 0, true},
        {"part to keep at exactly 0.7 does not count", false, 100, 70, 1, false},
        {"earlier tick kept, same-release target reset", true, 100, 71, 1, true},
        {"earlier tick kept, part to keep at 0.7", true, 100, 70, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesScene scene;
        scene.load(kType2);
        auto* rule = scene.levelRoot()->getComponent<PrefabLevelControllerType2>();
        if (c.tickAFirst) {
            RulesScene::erasePixels(*scene.part("A"), 100);
            scene.releaseAway();
            ASSERT_EQ(rule->num, 1);
        }
        RulesScene::erasePixels(*scene.part("B"), c.bPixels);
        RulesScene::erasePixels(*scene.part("C"), c.cPixels);
        scene.releaseAway();
        EXPECT_EQ(scene.ticks->gameObject()->childCount(), static_cast<size_t>(c.ticksAfter));
        // After a win the win picture takes the level's place, so the rule and the parts are not
        // read any more.
        if (c.ticksAfter == 2) {
            EXPECT_EQ(DataManager::currentLevel(), 2) << "both targets ticked, the part to keep stayed";
            continue;
        }
        EXPECT_EQ(DataManager::currentLevel(), 1);
        EXPECT_EQ(rule->num, c.ticksAfter);
        EXPECT_EQ(scene.part("B")->shown(), c.bShownAfter);
        if (!c.tickAFirst) {
            // The tap after the stroke over everything must not win.
            scene.frames(1);
            // Nothing new is erased for this tap. After a spoiled release no target is ticked, and
            // with C at 70 only B is, so neither state may solve the level.
            scene.releaseAway();
            EXPECT_EQ(DataManager::currentLevel(), 1);
        }
    }
}

// Erasing both targets in one release solves the level at once and leaves two ticks. They hang
// under their own container, not under the win picture, so destroying the picture does not take
// them along; they have to be cleared separately, and three frames are allowed for it.
TEST(RulesType2, TicksStayWithTheWinPictureAndGoWithTheNextLevel) {
    RulesScene scene;
    scene.load(kType2);
    RulesScene::erasePixels(*scene.part("A"), 100);
    RulesScene::erasePixels(*scene.part("B"), 100);
    scene.releaseAway();
    scene.frames(2);
    ASSERT_NE(scene.find("Won"), nullptr);
    EXPECT_EQ(scene.ticks->gameObject()->childCount(), 2u);

    // The next level replaces the win picture.
    scene.game.rt->world.destroy(scene.holder->child(0));
    scene.frames(3);
    EXPECT_EQ(scene.ticks->gameObject()->childCount(), 0u);
}

// Three phases are chained by template key: the first names two, that one names three, and the
// last is marked final and names the win picture. The holder has one child at a time, because a
// finished phase is replaced by its successor.
TEST(RulesType3, PhasesFollowEachOtherUntilTheFinalOneWins) {
    const std::string level = levelJson(
        R"({"name": "Phase1", "components": [{"type": "PrefabLevelControllerType3", "deleteThis": ["A"], "nextPhasePrefab": "two"}],
            "children": [)" +
            squareNode("A", 0, 0) + "]}",
        R"("two": {"name": "Phase2", "components": [{"type": "PrefabLevelControllerType3", "deleteThis": ["B"], "dontDeleteThis": ["C"], "nextPhasePrefab": "three"}],
                   "children": [)" +
            squareNode("B", 0, 0) + "," + squareNode("C", 100, 0) + R"(]},
           "three": {"name": "Phase3", "components": [{"type": "PrefabLevelControllerType3", "deleteThis": ["D"], "isThisFinalPhase": true, "winPrefab": "win"}],
                   "children": [)" +
            squareNode("D", 0, 0) + R"(]},
           "win": {"name": "Won"})");
    RulesScene scene;
    scene.load(level);
    RulesScene::erasePixels(*scene.part("A"), 100);
    scene.releaseAway();
    EXPECT_EQ(scene.pulses(), 1) << "a completed phase vibrates";
    // The old phase is looked up only after a frame has passed, by which time it has to be gone
    // and its successor in place.
    scene.frames(1);
    EXPECT_EQ(scene.find("Phase1"), nullptr);
    ASSERT_NE(scene.find("Phase2"), nullptr);
    EXPECT_EQ(scene.holder->childCount(), 1u);

    // A wrong attempt in phase 2 keeps phase 2.
    RulesScene::erasePixels(*scene.part("B"), 100);
    // B alone would finish the phase, but C at 0.8 is beyond the limit for a part to keep, so the
    // whole attempt fails and B returns.
    RulesScene::erasePixels(*scene.part("C"), 80);
    scene.releaseAway();
    scene.frames(1);
    ASSERT_NE(scene.find("Phase2"), nullptr);
    EXPECT_EQ(scene.part("B")->erasedFraction(), 0.0f);

    RulesScene::erasePixels(*scene.part("B"), 100);
    scene.releaseAway();
    scene.frames(1);
    ASSERT_NE(scene.find("Phase3"), nullptr);
    EXPECT_EQ(DataManager::currentLevel(), 1) << "only the final phase counts";

    RulesScene::erasePixels(*scene.part("D"), 100);
    scene.releaseAway();
    scene.frames(1);
    EXPECT_EQ(DataManager::currentLevel(), 2);
    // Three phases were completed, yet the level counts as one played.
    EXPECT_EQ(DataManager::levelPlayed(), 1);
    EXPECT_NE(scene.find("Won"), nullptr);
    EXPECT_EQ(scene.find("Phase3"), nullptr);
    // Four releases gave three pulses: one for phase 1, and two from the three releases that
    // followed.
    EXPECT_EQ(scene.pulses(), 3);
}

// One erased candidate is enough here. B goes at 0.9, and the rule then hides A and C as well and
// sets a stone where each stood, at x -150 and 50. The template's own position of 500, 500 must
// not show through, and no stone may appear at B's place, x -50.
TEST(RulesLevel27, EveryCandidateLeftStandingIsReplacedAtItsPlace) {
    RulesScene scene;
    scene.load(partsLevel(
        R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "B", "C"], "go": "stone", "emojiParticle": "Cheer"})",
        R"("stone": {"name": "Stone", "position": [500, 500]})", 3, R"({"name": "Cheer", "active": false})"));
    auto* rule = scene.levelRoot()->getComponent<PrefabLevelControllerLevel27>();
    GameObject* cheer = scene.find("Cheer");

    RulesScene::erasePixels(*scene.part("B"), 90);
    scene.releaseAway();
    EXPECT_EQ(DataManager::currentLevel(), 2);
    EXPECT_FALSE(rule->enabled()) << "judges no more";
    EXPECT_TRUE(cheer->activeSelf());
    int stones = 0;
    for (auto& child : scene.levelRoot()->children()) {
        // The root also holds the three parts and the cheering object, so stones are picked out by
        // name.
        if (child->name() != "Stone") continue;
        ++stones;
        const float x = child->position().x;
        EXPECT_TRUE(std::abs(x - -150) < 1e-3 || std::abs(x - 50) < 1e-3) << x;
    }
    EXPECT_EQ(stones, 2);
    for (const char* name : {"A", "B", "C"}) EXPECT_FALSE(scene.part(name)->shown()) << name;

    // Without a win object the level stays, but never counts again.
    RulesScene::erasePixels(*scene.part("A"), 100);
    scene.releaseAway();
    scene.releaseAway();
    EXPECT_EQ(DataManager::currentLevel(), 2);
    EXPECT_EQ(scene.failRecords(), 0);
}

// All four parts are listed, but A and D beyond 0.7 are enough to solve; B at 0.4 and the
// untouched C do not stand in the way. Afterwards the rule and the erasing components go, while
// the objects remain as plain pictures.
TEST(RulesLevel40, TheAnswerNamesTheErasedOptionsAndTheOptionsKeepTheirLook) {
    RulesScene scene;
    scene.load(partsLevel(R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B", "C", "D"]})", "", 4));
    RulesScene::erasePixels(*scene.part("B"), 40);  // not an answer: reset and frozen
    RulesScene::erasePixels(*scene.part("A"), 100);
    RulesScene::erasePixels(*scene.part("D"), 75);
    GameObject* bObject = scene.find("B");
    scene.releaseAway();
    EXPECT_EQ(DataManager::currentLevel(), 2);
    EXPECT_EQ(scene.count("POLL"), 0) << "the analytics library is not up in this scene";
    // The components are looked up after one more frame, once their removal has taken effect.
    scene.frames(1);
    EXPECT_EQ(scene.levelRoot()->getComponent<PrefabLevelControllerLevel40>(), nullptr) << "removed itself";
    // The erasing machinery is gone; the picture stays as it was put back.
    EXPECT_EQ(bObject->getComponent<ErasablePart>(), nullptr);
    // The surface sits on the part's first child, not on the part itself, and a frozen picture
    // takes its place there. Its alpha of 255 is fully opaque, which a picture frozen with its
    // erased pixels might not be.
    EXPECT_EQ(bObject->child(0)->getComponent<engine::ErasableSurface>(), nullptr);
    auto* frozen = bObject->child(0)->getComponent<engine::FrozenPicture>();
    ASSERT_NE(frozen, nullptr);
    ASSERT_NE(frozen->image, nullptr);
    EXPECT_EQ(frozen->image->alphaAt(0, 0), 255) << "B was put back before its erasing was taken away";
    EXPECT_TRUE(bObject->activeSelf());
    EXPECT_FALSE(scene.find("A")->activeSelf());
}

// Per level the counters advance once, also when no win object takes the rule away.
TEST(RulesOnce, ASolvedRuleWithoutAWinObjectNeverCountsAgain) {
    // None of these rules names a win picture, so nothing replaces the level and the same rule
    // receives the later releases. The tick template is handed to all three, though only type 2
    // refers to it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type 1", R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"]})"},
        {"type 2", R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A"], "tick": "tick"})"},
        {"final type 3", R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A"], "isThisFinalPhase": true})"},
    };
    for (auto& [name, rule] : cases) {
        SCOPED_TRACE(name);
        RulesScene scene;
        scene.load(partsLevel(rule, R"("tick": {"name": "Tick"})"));
        RulesScene::erasePixels(*scene.part("A"), 100);
        scene.releaseAway();
        ASSERT_EQ(DataManager::currentLevel(), 2);
        // A is already gone, so a rule that judged again would solve the level again: the level
        // would move to 3 and the played count to 2.
        scene.releaseAway();
        scene.releaseAway();
        EXPECT_EQ(DataManager::currentLevel(), 2);
        EXPECT_EQ(DataManager::levelPlayed(), 1);
        EXPECT_EQ(scene.failRecords(), 0);
    }
}

// A press and release inside one frame, then a second press and release in the next:
// two judgements, the first already solving.
TEST(RulesOnce, TwoReleasesInTwoFramesCountTheLevelOnce) {
    RulesScene scene;
    scene.load(partsLevel(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "winPrefab": "win"})",
                          R"("win": {"name": "Won"})"));
    RulesScene::erasePixels(*scene.part("A"), 100);
    scene.releaseAway();
    scene.releaseAway();
    EXPECT_EQ(DataManager::currentLevel(), 2);
    EXPECT_EQ(DataManager::levelPlayed(), 1);
    // A second judgement would also put a second win picture into the holder.
    EXPECT_EQ(scene.holder->childCount(), 1u);
}

// A press that began on a button was meant for the button: its release keeps a half-done
// erase and sends no record, wherever the finger goes up. The next release away judges.
TEST(RulesRelease, AReleaseOfAPressThatBeganOnAButtonJudgesNothing) {
    // A self-hiding button is gone from under the finger once its click has run, so the press has
    // to be remembered from where it began. Older and newer tell whether the button was created
    // before or after the level, so both orders are covered. The last case presses a button but
    // lifts over the picture.
    enum class Press { onHintButton, onSelfHidingButtonOlder, onSelfHidingButtonNewer, fromButtonToPicture };
    for (Press press : {Press::onHintButton, Press::onSelfHidingButtonOlder, Press::onSelfHidingButtonNewer,
                        Press::fromButtonToPicture}) {
        SCOPED_TRACE(static_cast<int>(press));
        RulesScene scene;
        auto makeButton = [&] {
            engine::GameObject* close = scene.game.rt->world.createObject("Close");
            close->setLayer(engine::ui::kUiLayer);
            close->setLocalPosition({-400, -800, 0});
            close->addComponent<engine::ui::Image>()->size = {160, 160};
            // The pointer is captured by value, because the local variable no longer exists when
            // the listener runs.
            close->addComponent<engine::ui::Button>()->addListener([close] { close->setActive(false); });
            return close;
        };
        engine::GameObject* close = press == Press::onSelfHidingButtonOlder ? makeButton() : nullptr;
        scene.load(partsLevel(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"]})", ""));
        // The older button had to exist before the level was loaded; the other cases that need one
        // create it here.
        if (!close && press != Press::onHintButton) close = makeButton();
        scene.frames(1);
        RulesScene::erasePixels(*scene.part("A"), 50);
        const float half = scene.part("A")->erasedFraction();
        engine::GameObject* button = press == Press::onHintButton ? scene.helpButton : close;
        // Buttons are placed in world units while the pointer takes screen points, so the centre
        // has to be converted.
        const engine::Vec2 at = scene.game.rt->camera.worldToScreen(button->position());
        scene.game.rt->pointer.pushDown(at);
        if (press == Press::fromButtonToPicture) {
            // The frame between press and move makes sure the press is handled on the button
            // before the finger leaves it.
            scene.frames(1);
            scene.game.rt->pointer.pushMove({20, 20});
            scene.frames(1);
            scene.game.rt->pointer.pushUp({20, 20});
        } else {
            scene.game.rt->pointer.pushUp(at);
        }
        scene.frames(2);
        EXPECT_EQ(scene.failRecords(), 0);
        // Compared without tolerance: a release that judges nothing must not touch a single pixel.
        EXPECT_EQ(scene.part("A")->erasedFraction(), half) << "the half-done erase stays";
        EXPECT_FALSE(scene.hand->activeSelf());

        // Half of A is too little to solve, so this release, which began away from any button,
        // fails and puts the hand up.
        scene.releaseAway();
        EXPECT_EQ(scene.failRecords(), 1) << "a release of a press on the picture judges";
        EXPECT_TRUE(scene.hand->activeSelf()) << "a failed attempt on level 1 shows the hand";
    }
}

// A stroke that began on the picture and ends on a button is an attempt: it judges, and
// the hand stays away because the finger went up on a button.
TEST(RulesRelease, AStrokeFromThePictureEndingOnAButtonJudgesButShowsNoHand) {
    RulesScene scene;
    scene.load(partsLevel(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"]})", ""));
    RulesScene::erasePixels(*scene.part("A"), 50);
    const engine::Vec2 at = scene.game.rt->camera.worldToScreen(scene.helpButton->position());
    scene.game.rt->pointer.pushDown({20, 20});
    scene.frames(1);
    // Move and up arrive in the same frame, so the finger's last position is on the button when
    // the release is judged.
    scene.game.rt->pointer.pushMove(at);
    scene.game.rt->pointer.pushUp(at);
    scene.frames(1);
    EXPECT_EQ(scene.failRecords(), 1);
    scene.frames(1);
    EXPECT_EQ(scene.part("A")->erasedFraction(), 0.0f);
    EXPECT_FALSE(scene.hand->activeSelf()) << "the pointer was over a UI element";
}

TEST(RulesTutorialHand, ShownOnLevelsOneToThreeOnlyAndHiddenBeforeTheCountersAdvance) {
    // 3 and 4 are the two sides of the limit. The first release fails with nothing erased and
    // shows the hand on 1 and 3 but not on 4.
    for (int level : {1, 3, 4}) {
        SCOPED_TRACE(level);
        RulesScene scene;
        DataManager::setCurrentLevel(level);
        scene.load(partsLevel(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "winPrefab": "win"})",
                              R"("win": {"name": "Won"})"));
        scene.releaseAway();
        EXPECT_EQ(scene.hand->activeSelf(), level <= 3);
        RulesScene::erasePixels(*scene.part("A"), 100);
        // Turned on by force, so that on level 4 a hand left alone can be told from one that was
        // hidden. Solving level 3 moves the counter to 4; a check made after that would wrongly
        // leave the hand up.
        scene.hand->setActive(true);
        scene.releaseAway();
        // Hidden when the solved level was 3 or less, judged before the counter moved on.
        EXPECT_EQ(scene.hand->activeSelf(), level > 3);
    }
}

TEST(RulesTutorialHand, ComesTenSecondsAfterLevelThreeAppears) {
    RulesScene scene;
    DataManager::setCurrentLevel(3);
    scene.load(partsLevel(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"]})", ""));
    // At 60 frames a second this is 9 seconds; the 70 frames below bring the total to 610, a
    // little past 10 seconds. No release happens, so the hand can only come from the waiting time.
    scene.frames(60 * 9);
    EXPECT_FALSE(scene.hand->activeSelf());
    scene.frames(70);
    EXPECT_TRUE(scene.hand->activeSelf());
}

TEST(RulesTutorialHand, HandPicturesInLevelsShowOnTheFirstFiveLevelsOnly) {
    // 5 and 6 are the two sides of the limit, and 40 lies far beyond it. The level has no rule, so
    // nothing else decides about the hand.
    for (int level : {1, 5, 6, 40}) {
        SCOPED_TRACE(level);
        RulesScene scene;
        DataManager::setCurrentLevel(level);
        scene.load(levelJson(
            R"({"name": "Level", "children": [{"name": "Hand", "sprite": "art/square.svg", "components": [{"type": "DeactiveHandPrefab"}]}]})"));
        EXPECT_EQ(scene.find("Hand")->activeSelf(), level <= 5);
    }
}
