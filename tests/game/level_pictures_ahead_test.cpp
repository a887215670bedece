// The next level's erasable pictures decode on a worker thread while the current level is
// played, so the frame that places it does not wait for them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/erase/erasable_surface.h"
#include "game/level_manager.h"
#include "support/game_fixture.h"

namespace {

std::vector<const engine::SharedPicture*> sharedPicturesOf(const engine::GameObject& root) {
    std::vector<const engine::SharedPicture*> found;
    std::vector<const engine::GameObject*> todo{&root};
    while (!todo.empty()) {
        const engine::GameObject* o = todo.back();
        todo.pop_back();
        if (auto* s = const_cast<engine::GameObject*>(o)->getComponent<engine::ErasableSurface>())
            if (s->source()) found.push_back(s->source());
        for (auto& child : o->children()) todo.push_back(child.get());
    }
    return found;
}

TEST(LevelPicturesAhead, TheNextLevelsPicturesDecodeWhileALevelIsPlayed) {
    HeadlessGame game;
    game.startShippedGame();
    ASSERT_TRUE(
        game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; }));
    const auto& levels = LevelManager::instance->level;
    ASSERT_GE(levels.size(), 3u);
    const auto next = sharedPicturesOf(*levels[1].levelPrefab);
    ASSERT_FALSE(next.empty());
    for (const auto* p : next) EXPECT_TRUE(p->started()) << p->path();
    for (const auto* p : sharedPicturesOf(*levels[2].levelPrefab))
        EXPECT_FALSE(p->started()) << "only one level ahead: " << p->path();
}

}  // namespace
