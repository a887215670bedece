// The end screen beside the developer panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devtools/cheat_manager.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "support/game_fixture.h"

namespace {

// World-space edges with y pointing up, so bottom is less than top.
struct Extent {
    float left, bottom, right, top;
};
Extent extentOf(const engine::GameObject& o) {
    const auto* image = o.getComponent<engine::ui::Image>();
    const engine::Vec3 c = o.position(), s = o.lossyScale();
    const float w = image->size.x * std::abs(s.x) / 2, h = image->size.y * std::abs(s.y) / 2;
    return {c.x - w, c.y - h, c.x + w, c.y + h};
}
// Strict comparisons, so boxes that only share an edge do not overlap.
bool extentsOverlap(const Extent& a, const Extent& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(WinScreen, TheNextButtonStandsClearOfAnOpenDeveloperPanel) {
    HeadlessGame game(0.25);
    DataManager::setCheatEnableStatus(true);  // opened in an earlier run: open at every start
    std::vector<LoadedLevel> levels;
    for (int i = 1; i <= 2; ++i) levels.push_back(makePictureLevel("L" + std::to_string(i), "T" + std::to_string(i)));
    game.startGameScene(std::move(levels));
    ASSERT_TRUE(game.runUntil(
        [&] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() == 1; }));
    UIManager* ui = game.rt->world.findComponent<UIManager>();
    ASSERT_TRUE(ui && ui->NextLevelButton);
    engine::GameObject* panel = CheatManager::instance ? CheatManager::instance->cheatPanel.get() : nullptr;
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    // The state a win of level 1 leaves behind: one level played and level 2 current, which is why
    // the press at the end must bring up L2.
    DataManager::setCurrentLevel(2);
    DataManager::setLevelPlayed(1);
    ui->WinGameUIEnable();
    // Sixteen steps of 0.25 make four seconds of game time.
    game.frames(16);  // the wait, then the button's pop-in
    engine::GameObject* next = ui->NextLevelButton.get();
    ASSERT_TRUE(next->activeInHierarchy());
    EXPECT_FALSE(extentsOverlap(extentOf(*next), extentOf(*panel))) << "next at y " << next->position().y;
    const float raised = next->localPosition().y;
    // Closed, the panel leaves the button its own place again.
    panel->setActive(false);
    // The button's place is compared only after a frame has run with the panel closed.
    game.frame();
    EXPECT_LT(next->localPosition().y, raised);
    game.tap(next);
    EXPECT_EQ(LevelManager::instance->gameObject()->child(0)->name(), "L2") << "the button still takes its press";
}

}  // namespace
