/*
 * Checks when a tutorial hand is visible and that it never gets in the way. A hand placed inside a
 * level is switched by the current level number, while the game screen's own hand hangs under the
 * hint button, stays hidden until Show is called and disappears with the button at a win.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/tutorial_hand.h"
#include "game/ui_manager.h"
#include "rules_fixture.h"
#include "screens/game_scene.h"
#include "ui_manager_fixture.h"

namespace {

TEST(TutorialHand, HandsInsideLevelsShowOnTheFirstFiveLevelsOnly) {
    const std::string level =
        levelJson(R"({"name": "Level", "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["A"]}],)"
                  R"( "children": [)" +
                  squareNode("A", 0, 0) +
                  R"(, {"name": "Hand", "sprite": "art/square.svg", "size": [16, 16], "position": [50, 50],)"
                  R"( "components": [{"type": "DeactiveHandPrefab"}]}]})");
    for (int number : {1, 2, 5, 6, 7, 40}) {
        SCOPED_TRACE("level " + std::to_string(number));
        RulesScene s;
        // Has to come before the load, because the hand is examined right after it.
        DataManager::setCurrentLevel(number);
        s.load(level);
        engine::GameObject* hand = s.find("Hand");
        ASSERT_NE(hand, nullptr);
        // Levels 5 and 6 sit on either side of the limit.
        EXPECT_EQ(hand->activeSelf(), number <= 5);
    }
}

TEST(TutorialHand, TheGameScreensHandPointsAtTheHintButtonWithoutBlockingIt) {
    GameScreen s;
    engine::GameObject* hand = TutorialHand::find(s.game.rt->world);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parent(), s.ui->helpButton.get());
    EXPECT_FALSE(hand->activeSelf());  // the rules show it when it is wanted

    TutorialHand::Show(s.game.rt->world);
    s.game.frame();
    EXPECT_TRUE(hand->activeInHierarchy());
    // A press on the hand's spot reaches whatever lies under it, not the hand.
    auto hits = engine::ui::EventSystem::current->raycastAll(s.game.rt->camera.worldToScreen(hand->position()));
    // The hand lies over the button it points at, so if it caught presses the player could not
    // follow its advice.
    for (auto* w : hits) EXPECT_NE(w->gameObject(), hand);
    // It goes with the hint button at a win.
    s.setPrompts(100, 5, 100, 5);
    s.solveLevel();
    EXPECT_FALSE(hand->activeInHierarchy());
}

}  // namespace
