// The next level's erasable pictures decode on a worker thread while the current level is
// played, so the frame that places it does not wait for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/level_manager.h"
#include "game/level_pictures.h"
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

// Where pictures decode beside the frames (a browser), each level names its files so that
// they can be asked for ahead, level by level from the stored one.
namespace {

struct LevelFilesTest : ::testing::Test {
    TempDir data;
    ComponentRegistry registry;
    void SetUp() override {
        for (const char* name : {"art/bg.svg", "art/cloud.svg", "art/sun.svg", "art/win.svg"})
            data.write(name,
                       "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                       "<rect width='10' height='10'/></svg>");
        registerGameComponents(registry);
    }
    std::string file(const std::string& name) const { return (std::filesystem::path(data.str()) / name).string(); }
};

TEST_F(LevelFilesTest, ALevelNamesEachFileOfItsTreeAndTemplatesOnceInTreeOrder) {
    auto read = readLevelText(R"({"title": "T", "root": {"name": "Root", "sprite": "art/bg.svg", "children": [
        {"name": "Cloud", "sprite": "art/cloud.svg", "children": [{"name": "Puff", "sprite": "art/bg.svg"}]},
        {"name": "Sun", "sprite": "art/sun.svg"}],
        "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["Cloud"], "dontDeleteThis": ["Sun"],
                        "winPrefab": "win"}]},
        "templates": {"win": {"name": "Win", "sprite": "art/win.svg", "children": [{"name": "Again", "sprite": "art/sun.svg"}]}}})",
                              "01-t.json", data.str(), registry);
    ASSERT_TRUE(read) << read.error();
    // The erasable cloud keeps its file once, though its picture moved to a surface of its own.
    EXPECT_EQ(levelPictureFiles(read.value(), data.str()),
              (std::vector<std::string>{file("art/bg.svg"), file("art/cloud.svg"), file("art/sun.svg"),
                                        file("art/win.svg")}));
}

TEST(LevelPlayOrder, PicturesComeLevelAfterLevelFromTheStoredOneRoundTheCatalogue) {
    std::vector<Level> catalogue(3);
    catalogue[0].pictures = {"a1", "a2"};
    catalogue[1].pictures = {};
    catalogue[2].pictures = {"c1"};
    struct Case {
        int fromLevel;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, {"a1", "a2", "c1"}},          {3, {"c1", "a1", "a2"}},
        {5, {"c1", "a1", "a2"}},  // the catalogue repeats: level 5 plays the second entry
        {0, {"a1", "a2", "c1"}},  // below 1 plays the first
        {2147483647, {"a1", "a2", "c1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(picturesInPlayOrder(catalogue, c.fromLevel), c.expected) << c.fromLevel;
    EXPECT_TRUE(picturesInPlayOrder({}, 1).empty());
}

TEST(LevelPlayOrder, TheShippedGameKnowsTheFilesOfEveryLevelAndTheyExist) {
    HeadlessGame game;
    game.startShippedGame();
    ASSERT_TRUE(game.runUntil([] { return LevelManager::instance != nullptr; }));
    const auto& levels = LevelManager::instance->level;
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_FALSE(levels[i].pictures.empty()) << "level " << i + 1;
        for (const std::string& f : levels[i].pictures) EXPECT_TRUE(std::filesystem::is_regular_file(f)) << f;
    }
}

}  // namespace
