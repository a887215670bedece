/*
 * Feeds level JSON to readLevelText and whole folders to loadLevelCatalogue, then checks the built
 * prefab, the error text or the log. The fixture gives a test its own data folder with one picture
 * in it and a registry that SetUp fills before the first read. The folder tests also create a
 * HeadlessGame, because their log lines are read through it. The last test runs the shipped data
 * through the same loader.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "support/game_fixture.h"

namespace {

struct CatalogueTest : ::testing::Test {
    TempDir data;
    ComponentRegistry registry;
    void SetUp() override {
        // Written before any read, since a sprite path that names no file is refused, as the
        // art/missing.svg row below shows.
        data.write("art/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
        registerGameComponents(registry);
    }
    // The text comes straight from the argument, so 07-test.json needs no file on disk; it is the
    // name that the expected messages carry.
    LevelReadResult read(const std::string& text) { return readLevelText(text, "07-test.json", data.str(), registry); }
};

TEST_F(CatalogueTest, AGoodFileGivesATemplateWithPicturesPlacementAndTitle) {
    auto r = read(R"({"title": "T", "root": {"name": "Root", "children": [
        {"name": "Pic", "sprite": "art/a.svg", "size": [300, 200], "position": [10, -20], "rotation": [45], "order": 3}]}})");
    ASSERT_TRUE(r) << r.error();
    const auto& root = *r->entry.levelPrefab;
    EXPECT_EQ(r->entry.titleTerm, "T");
    ASSERT_EQ(root.childCount(), 1u);
    auto* pic = root.child(0);
    EXPECT_EQ(pic->localPosition(), (engine::Vec3{10, -20, 0}));
    // A single rotation number turns about z, so [45] gives {0, 0, 45}. In the same way the
    // two-number position above gets z = 0.
    EXPECT_EQ(pic->localEulerAngles(), (engine::Vec3{0, 0, 45}));
    auto* sprite = pic->getComponent<engine::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->picture, "art/a.svg");
    EXPECT_EQ(sprite->size, (engine::Vec2{300, 200}));
    EXPECT_EQ(sprite->order, 3);
}

TEST_F(CatalogueTest, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Expected texts are searched for as substrings, so a row may hold just the telling part.
    // Message paths are built from object names: a bad sprite on child P of R gives
    // root/R/P.sprite. The "used twice" row shows that a child may not share its parent's name.
    const Case cases[] = {
        {"{ not json", "07-test.json: not well-formed JSON"},
        {R"({"root": {"name": "R"}})", "07-test.json: title: missing"},
        {R"({"title": "T"})", "07-test.json: root: missing"},
        {R"({"title": "T", "root": {"name": "R", "children": [{"name": "P", "sprite": "art/missing.svg"}]}})",
         "07-test.json: root/R/P.sprite: picture \"art/missing.svg\" does not exist"},
        {R"({"title": "T", "root": {"name": "R", "children": [{"name": "P", "sprite": "../../etc/passwd.png"}]}})",
         "must be a path inside the data folder"},
        {R"({"title": "T", "root": {"name": "R", "children": [{"name": "P", "sprite": "art/a.gif"}]}})",
         "must be an SVG or PNG file"},
        {R"({"title": "T", "root": {"name": "R", "children": [{"name": "R"}]}})", "is used twice"},
        {R"({"title": "T", "root": {"name": "R", "colour": [1,1,1]}})", "root/R.colour: unknown field"},
        {R"({"title": "T", "root": {"name": "R", "position": [1]}})",
         "root/R.position: must be a list of 2 to 3 numbers"},
        {R"({"title": "T", "root": {"name": "R", "components": [{"type": "NoSuchRule"}]}})",
         "unknown component type \"NoSuchRule\""},
        {R"({"title": "T", "root": {"name": "R"}, "templates": {"win": {"nameless": true}}})", "templates.win"},
    };
    for (const Case& c : cases) {
        auto r = read(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << "got: " << r.error();
    }
}

TEST_F(CatalogueTest, TheFolderIsReadInFileNameOrderSkippingFaultyFilesWithALogLine) {
    HeadlessGame game;  // for the log
    // Written before 01-a.json, so creation order alone cannot produce the expected A, B.
    data.write("levels/02-b.json", R"({"title": "B", "root": {"name": "B"}})");
    data.write("levels/01-a.json", R"({"title": "A", "root": {"name": "A"}})");
    data.write("levels/03-broken.json", R"({"title": )");
    data.write("levels/notes.txt", "not a level");
    auto levels = loadLevelCatalogue(data.str() + "/levels", data.str(), registry);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].entry.titleTerm, "A");
    EXPECT_EQ(levels[1].entry.titleTerm, "B");
    EXPECT_TRUE(game.logContains("level file skipped: 03-broken.json: not well-formed JSON"));
}

TEST_F(CatalogueTest, AnEmptyFolderIsReported) {
    HeadlessGame game;
    // This folder is never created: a missing path gives an empty list and a log line.
    auto levels = loadLevelCatalogue(data.str() + "/nothing-here", data.str(), registry);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(game.logContains("no usable level"));
}

TEST(ShippedCatalogue, LoadsWithoutFaults) {
    HeadlessGame game;
    ComponentRegistry registry;
    registerGameComponents(registry);
    auto levels = loadLevelCatalogue(shippedDataDir() + "/levels", shippedDataDir(), registry);
    EXPECT_GE(levels.size(), 3u);
    EXPECT_FALSE(game.logContains("skipped")) << testing::PrintToString(game.logLines());
}

}  // namespace
