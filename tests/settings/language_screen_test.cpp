/*
 * Starts the whole shipped game headless and checks the language list against what the screen
 * shows: an entry picked by taps, the language taken from the device on a first run, and the
 * translations behind the captions. Each test calls start() before it touches the screen, because
 * that call fills the screen pointer. The game object already exists by then, so a test can
 * replace it with one built from its own run first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/i18n/localized_text.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "settings/language_button.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

struct LanguageScreenTest : ::testing::Test {
    std::unique_ptr<HeadlessGame> game = std::make_unique<HeadlessGame>();
    UIManager* screen = nullptr;

    void start() {
        game->startShippedGame();
        // The level object can appear some frames after the scene starts, so frames run until the
        // level manager has a child. The condition looks at instance first because it may still be
        // null.
        ASSERT_TRUE(game->runUntil(
            [] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; }));
        game->frame();
        screen = game->rt->world.findComponent<UIManager>();
        ASSERT_TRUE(screen);
    }
    void tapOn(GameObject* o) {
        ASSERT_TRUE(o);
        // The pointer takes screen positions while the object has a world position. Press and
        // release get a frame each, so the button sees both states.
        engine::Vec2 at = game->rt->camera.worldToScreen(o->position());
        game->rt->pointer.pushDown(at);
        game->frame();
        game->rt->pointer.pushUp(at);
        game->frame();
    }
    std::string translated(const std::string& term) { return game->rt->localization.translate(term); }
};

TEST_F(LanguageScreenTest, PickingArabicOnTheGameScreenRenewsTheLabelAndTheTitleAtOnce) {
    start();
    auto* panel = game->rt->world.findComponent<LanguageButton>();
    ASSERT_TRUE(panel);
    tapOn(game->rt->world.find("Language Button"));
    ASSERT_TRUE(panel->objLanguagePane->activeInHierarchy()) << "the language button opens the panel";
    GameObject* arabic = nullptr;
    // Entries carry the language as their object name. Without a match arabic stays null and tapOn
    // fails the test.
    for (GameObject* e : panel->entries())
        if (e->name() == "Arabic") arabic = e;
    tapOn(arabic);
    EXPECT_FALSE(panel->objLanguagePane->activeInHierarchy());
    EXPECT_EQ(DataManager::languageStatus(), "Arabic");
    // The number stands before the word here, so level 1 reads "1 " and then the term. The
    // expected word is looked up after the tap, hence in the new language.
    EXPECT_EQ(screen->textLevel->text, "1 " + translated("Level"));
    EXPECT_EQ(screen->textTitle->text, translated(LevelManager::instance->currentTerm));
    EXPECT_FALSE(screen->textTitle->text.empty());
}

TEST_F(LanguageScreenTest, AFreshInstallOnAnArabicDeviceShowsTheNumberFirst) {
    GameRun arabic = HeadlessGame::headlessRun();
    arabic.device = engine::DeviceInfo{};
    arabic.device->systemLanguage = "Arabic";
    // Without this reset the second game would be built while the first still lives, and the first
    // would be torn down after the second had been set up.
    game.reset();
    game = std::make_unique<HeadlessGame>(arabic);
    start();
    EXPECT_EQ(screen->textLevel->text, "1 " + translated("Level"));
    auto* panel = game->rt->world.findComponent<LanguageButton>();
    ASSERT_TRUE(panel);
    int framed = 0;
    for (GameObject* e : panel->entries()) {
        bool chosen = e->child(0)->getComponent<engine::ui::Image>()->sprite == panel->khungChon;
        framed += chosen;
        EXPECT_EQ(chosen, e->name() == "Arabic") << e->name();
    }
    // If the list had no Arabic entry, the checks in the loop could all pass with nothing framed;
    // the count catches that.
    EXPECT_EQ(framed, 1);
}

// Every caption the screen binds to a term, and every entry of the language list,
// exists in every shipped language.
TEST_F(LanguageScreenTest, EveryTermOnTheScreenIsTranslatedInEveryLanguageAndEveryEntryIsALanguage) {
    start();
    std::set<std::string> terms = {"LOADING", "Level", "Unlock At Level", "Watch To Unlock", "Collected"};
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (auto* b = o.getComponent<engine::LocalizedText>(); b && !b->term().empty()) terms.insert(b->term());
        for (auto& c : o.children()) walk(*c);
    };
    for (GameObject* root : game->rt->world.rootObjects()) walk(*root);
    for (const LoadedLevel& l : game->catalogue()) terms.insert(l.entry.titleTerm);
    // Five terms are put in by hand, so at least six more must come from the scene and the
    // catalogue. This keeps the test from passing on an empty walk.
    ASSERT_GT(terms.size(), 10u);

    auto& loc = game->rt->localization;
    for (const std::string& language : loc.languages()) {
        loc.setCurrentLanguage(language);
        for (const std::string& term : terms) EXPECT_NE(loc.translate(term), "") << language << ": " << term;
    }
    auto* panel = game->rt->world.findComponent<LanguageButton>();
    ASSERT_TRUE(panel);
    // Equal counts and a known language behind each name together mean full coverage, as long as
    // no entry repeats.
    ASSERT_EQ(panel->entries().size(), loc.languages().size());
    for (GameObject* e : panel->entries()) EXPECT_TRUE(loc.hasLanguage(e->name())) << e->name();
}

}  // namespace
