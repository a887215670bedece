// Where the game screen puts its pieces, against what the levels draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/sprite.h"
#include "engine/erase/surface_component.h"
#include "engine/ui/widgets.h"
#include "game/level_check.h"
#include "game/ui_manager.h"
#include "support/game_fixture.h"

namespace {

struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box around(engine::Vec3 centre, float w, float h) { return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2}; }

// Every visible picture of a level tree, in world units.
std::vector<Box> picturesOf(const engine::GameObject& root) {
    std::vector<Box> boxes;
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
        if (!o.activeSelf()) return;
        engine::Vec3 s = o.lossyScale();
        if (auto* sp = o.getComponent<engine::Sprite>(); sp && sp->enabled() && sp->color.a > 0)
            boxes.push_back(around(o.position(), sp->size.x * std::abs(s.x), sp->size.y * std::abs(s.y)));
        if (auto* e = o.getComponent<engine::ErasableSurface>())
            boxes.push_back(around(o.position(), e->size.x * std::abs(s.x), e->size.y * std::abs(s.y)));
        for (auto& c : o.children()) walk(*c);
    };
    walk(root);
    return boxes;
}

TEST(ScreenLayout, TheWinTickCoversNoPictureOfAnyLevelEvenAtTheTopOfItsPop) {
    HeadlessGame game;
    game.startShippedGame();
    game.frames(2);
    engine::GameObject* screen = game.rt->world.find("UIManager");
    UIManager* ui = screen ? screen->getComponent<UIManager>() : nullptr;
    ASSERT_TRUE(ui && ui->tickIcon);
    engine::GameObject* tick = ui->tickIcon.get();
    auto* image = tick->getComponent<engine::ui::Image>();
    ASSERT_TRUE(image);
    const float overshoot = 1.12f;  // the pop-in grows a little past its size before it settles
    const Box tickBox = around(tick->position(), image->size.x * overshoot, image->size.y * overshoot);
    ASSERT_FALSE(game.catalogue.empty());
    for (const LoadedLevel& level : game.catalogue) {
        const engine::GameObject* win = winPictureOf(*level.entry.levelPrefab);
        for (const engine::GameObject* tree : {static_cast<const engine::GameObject*>(level.entry.levelPrefab.get()), win}) {
            if (!tree) continue;
            for (const Box& b : picturesOf(*tree))
                EXPECT_FALSE(tickBox.overlaps(b)) << level.file << ": " << tree->name() << " has a picture at ["
                                                  << b.left << ", " << b.bottom << ", " << b.right << ", " << b.top << "]";
        }
    }
}

}  // namespace
