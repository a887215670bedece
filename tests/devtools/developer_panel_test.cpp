/*
 * Drives the developer panel in a headless game: the gesture that opens it, its switches, the
 * level jump and the frame rate text. Panel tests start a PanelGame, wait for its level, find
 * objects by name and tap them, then read the result from the scene and from DataManager. The
 * cheat status and level numbers in DataManager outlive a scene reload, while the switches start
 * afresh. So a test that changes stored values asks for a reload, calls waitForLevel, and looks up
 * the objects it needs again. The bare gesture, the number parser and the frame rate are tested
 * without PanelGame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devtools/cheat_enable_script.h"
#include "devtools/cheat_manager.h"
#include "devtools/enter_level_inputfield.h"
#include "devtools/fps_count.h"
#include "engine/erase/erasable_surface.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/erasable_part.h"
#include "game/level_manager.h"
#include "platform/ads_manager.h"
#include "support/game_fixture.h"

namespace {

// The whole game screen on three one-picture levels, on a coarse step so the loading bar is quick.
struct PanelGame {
    // Seconds of game time per frame, so four frames make one second.
    HeadlessGame game{0.25};
    // Opened: as after the gesture in an earlier run.
    explicit PanelGame(bool opened = false, bool shippedLevels = false) {
        // Must come before start(), because the scene takes the stored status when it loads. A
        // test that sets it later needs a reload before the panel shows.
        if (opened) DataManager::setCheatEnableStatus(true);
        start(shippedLevels);
    }
    void start(bool shippedLevels) {
        if (shippedLevels) return game.startShippedGame();
        std::vector<LoadedLevel> levels;
        // The names L1 to L3 are what loadedName() gives back, so a test can tell which level was
        // put in place.
        for (int i = 1; i <= 3; ++i)
            levels.push_back(makePictureLevel("L" + std::to_string(i), "T" + std::to_string(i)));
        game.startGameScene(std::move(levels));
    }
    engine::GameObject* holder() { return LevelManager::instance->gameObject(); }
    // Name of the last child under the level holder, or an empty string while the holder has none.
    std::string loadedName() {
        return holder()->childCount() ? holder()->child(holder()->childCount() - 1)->name() : "";
    }
    // The level in place and the loading panel gone; a reload asked for before is done first.
    void waitForLevel() {
        // Without this frame a reload just asked for would still be pending, and the old scene,
        // with its level in place and loading panel hidden, would satisfy the wait at once.
        game.frame();
        // The condition looks everything up afresh on each poll, so it holds no pointer from the
        // scene before a reload. A failed ASSERT here leaves only this helper, and the calling
        // test runs on.
        ASSERT_TRUE(game.runUntil([&] {
            engine::GameObject* loading = named("LoadingPanel");
            return LevelManager::instance && holder()->childCount() == 1 && loading && !loading->activeInHierarchy();
        }));
    }
    // Searches the root objects in turn and returns the first match, or null. Inactive objects are
    // found too, which waitForLevel relies on to see that LoadingPanel is hidden.
    engine::GameObject* named(const std::string& name) {
        for (auto* root : game.rt->world.rootObjects())
            if (engine::GameObject* o = root->findInTree(name)) return o;
        return nullptr;
    }
    void tap(engine::GameObject* o) { game.tap(o); }
    engine::GameObject* panel() { return CheatManager::instance ? CheatManager::instance->cheatPanel.get() : nullptr; }
    bool panelShown() { return panel() && panel()->activeInHierarchy(); }
};

}  // namespace

TEST(CheatGesture, SevenPressesOpenThePanelOnlyAfterAConfirmation) {
    HeadlessGame game;
    engine::GameObject* go = game.rt->world.createObject("Panel");
    go->setActive(false);
    auto* gesture = game.rt->world.createObject("Gesture")->addComponent<CheatEnableScript>();
    game.frame();

    // Seven presses without a confirmation: nothing; the confirmation and one more press open it.
    for (int press = 0; press < 7; ++press) gesture->enableCheat(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(DataManager::cheatEnableStatus());
    // The seven presses made before still count, so a single press after the confirmation is
    // enough.
    gesture->CheatConfirm();
    gesture->enableCheat(go);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(DataManager::cheatEnableStatus());

    // Opening again takes a new confirmation and seven presses, and opens on the seventh, not before.
    go->setActive(false);
    // Opening used up the earlier confirmation, so these presses alone must leave the panel
    // closed.
    for (int press = 0; press < 7; ++press) gesture->enableCheat(go);
    EXPECT_FALSE(go->activeSelf()) << "no new confirmation";
    gesture->i = 6;
    gesture->CheatConfirm();
    // The check stands before the press, so the last round proves that six presses were not
    // enough, and the check after the loop proves that the seventh was.
    for (int press = 1; press <= 7; ++press) {
        EXPECT_FALSE(go->activeSelf()) << "before press " << press;
        gesture->enableCheat(go);
    }
    EXPECT_TRUE(go->activeSelf());
}

TEST(DeveloperPanel, OpenedOnTheHeaderKeptAcrossRestartsUntilClosed) {
    PanelGame s;
    s.waitForLevel();
    ASSERT_NE(s.panel(), nullptr);
    EXPECT_FALSE(s.panelShown());
    engine::GameObject* label = s.named("LevelLabel");
    engine::GameObject* gift = s.named("CheatConfirm");

    for (int press = 0; press < 7; ++press) s.tap(label);
    EXPECT_FALSE(s.panelShown()) << "seven presses without the confirmation";
    s.tap(gift);
    EXPECT_FALSE(s.panelShown()) << "the confirmation alone opens nothing";
    s.tap(label);
    EXPECT_TRUE(s.panelShown());
    EXPECT_TRUE(DataManager::cheatEnableStatus());

    // A restart keeps it open, with both switches off again.
    CheatManager::instance->noAdsToggle->setIsOn(true);
    s.game.rt->world.requestReload();
    s.waitForLevel();
    EXPECT_TRUE(s.panelShown());
    // This switch was on before the reload, so finding it off shows that it is not stored, unlike
    // the panel's open state.
    EXPECT_FALSE(CheatManager::instance->noAdsToggle->isOn());
    EXPECT_FALSE(CheatManager::instance->ingameDebugToggle->isOn());

    // Closing also clears the stored status, which is why the panel stays away after the next
    // reload.
    s.tap(s.panel()->findChild("CloseButton"));
    EXPECT_FALSE(s.panelShown());
    EXPECT_FALSE(DataManager::cheatEnableStatus());
    s.game.rt->world.requestReload();
    s.waitForLevel();
    EXPECT_FALSE(s.panelShown());
}

// Once every gift is earned the gift bar is gone; its confirmation stays where it was.
TEST(DeveloperPanel, OpensAfterEveryGiftIsEarnedAndTheGiftBarIsGone) {
    PanelGame s;
    s.waitForLevel();
    DataManager::setLevelPlayed(60);
    DataManager::setCurrentLevel(61);
    s.game.rt->world.requestReload();
    s.waitForLevel();
    // Asserted first because with the bar still showing, the rest would not test the case at all.
    ASSERT_FALSE(s.named("GiftProgress")->activeInHierarchy()) << "the bar is hidden after 60 solved levels";
    engine::GameObject* confirm = s.named("CheatConfirm");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->activeInHierarchy());
    // Here the confirmation comes before the presses, the reverse of the order in the test above.
    s.tap(confirm);
    for (int press = 0; press < 7; ++press) s.tap(s.named("LevelLabel"));
    EXPECT_TRUE(s.panelShown());
    EXPECT_TRUE(DataManager::cheatEnableStatus());
}

TEST(DeveloperPanel, NoVideosSwitchIsTheOneTheAdsRead) {
    PanelGame s;
    s.waitForLevel();
    ASSERT_NE(AdsManager::instance, nullptr);
    ASSERT_NE(CheatManager::instance, nullptr);
    EXPECT_EQ(AdsManager::instance->noAdsToggle.get(), CheatManager::instance->noAdsToggle.get());
    EXPECT_FALSE(AdsManager::instance->noAdsOn());
    // Opens the panel by way of the stored status instead of the gesture, so that its switch can
    // be tapped after the reload.
    DataManager::setCheatEnableStatus(true);
    s.game.rt->world.requestReload();
    s.waitForLevel();
    s.tap(s.named("NoAdsToggle"));
    EXPECT_TRUE(CheatManager::instance->noAdsToggle->isOn());
    EXPECT_TRUE(AdsManager::instance->noAdsOn());
}

TEST(DeveloperPanel, DebugSwitchShowsTheFrameRateAndThePartOutlines) {
    PanelGame s(/*opened=*/true, /*shippedLevels=*/true);
    s.waitForLevel();
    engine::GameObject* fps = s.named("FPS");
    engine::GameObject* outlines = s.named("PartOutlines");
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(outlines, nullptr);
    EXPECT_FALSE(fps->activeInHierarchy());
    EXPECT_FALSE(outlines->activeInHierarchy());
    s.tap(s.named("IngameDebugToggle"));
    // Gives the frame rate text and the outlines a frame to fill in before they are read.
    s.game.frame();
    EXPECT_TRUE(fps->activeInHierarchy());
    EXPECT_TRUE(outlines->activeInHierarchy());
    EXPECT_FALSE(fps->findChild("Text")->getComponent<engine::ui::Text>()->text.empty());

    // One frame round each shown part, centred on its picture, with its erased share.
    std::vector<ErasablePart*> parts;
    // Collects parts depth first, parent before children. The order matters, as outline i is
    // compared with part i below. It is a std::function because the lambda has to call itself.
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& o) {
        if (auto* p = o.getComponent<ErasablePart>(); p && p->shown() && p->surface()) parts.push_back(p);
        for (auto& c : o.children()) visit(*c);
    };
    visit(*s.holder());
    // With no parts the comparisons below would pass without checking anything.
    ASSERT_FALSE(parts.empty());
    std::size_t framesShown = 0;
    for (auto& f : outlines->children()) framesShown += f->activeSelf();
    EXPECT_EQ(framesShown, parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* f = outlines->children()[i].get();
        // The outline is measured against the object that carries the surface, not the one that
        // carries the ErasablePart.
        const engine::Vec3 want = parts[i]->surface()->gameObject()->position(), got = f->position();
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_EQ(f->findChild("Erased")->getComponent<engine::ui::Text>()->text, "0%");
    }

    s.tap(s.named("IngameDebugToggle"));
    EXPECT_FALSE(fps->activeInHierarchy());
    EXPECT_FALSE(outlines->activeInHierarchy());
}

TEST(LevelJump, ParsesDecimalWholeNumbersWithBlanksAndASign) {
    // Zero and negative numbers parse, since refusing them is left to the jump itself. Values just
    // past either int limit give nothing instead of wrapping round. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"25", 25},
        {" +7 ", 7},
        {"-3", -3},
        {"0", 0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"2147483648", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", std::nullopt},
        {"\t12\n", 12},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"+-3", std::nullopt},
        {"0x10", std::nullopt},
        {"3.0", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"007", 7},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseLevelNumber(text), expected) << '"' << text << '"';
}

TEST(LevelJump, AGoodNumberRestartsIntoThatLevelAnythingElseChangesNothing) {
    PanelGame s(/*opened=*/true);
    s.waitForLevel();
    DataManager::setLevelPlayed(9);
    engine::GameObject* field = s.named("EnterLevel");
    ASSERT_NE(field, nullptr);
    auto* input = field->getComponent<engine::ui::InputField>();
    auto* jump = field->getComponent<EnterLevelInputfield>();
    const std::string first = s.loadedName();

    for (const char* text : {"-3", "0", "abc", "", "2147483648"}) {
        SCOPED_TRACE(text);
        input->setText(text);
        jump->LoadLevel();
        // A restart asked for by mistake would happen within these frames and show up in the
        // checks below.
        s.game.frames(3);
        EXPECT_EQ(DataManager::currentLevel(), 1);
        EXPECT_EQ(s.loadedName(), first) << "no restart";
        EXPECT_EQ(s.holder()->childCount(), 1u);
    }
    EXPECT_TRUE(s.game.logContains("level jump: level -3 refused, levels start at 1"));
    EXPECT_TRUE(s.game.logContains("level jump: level 0 refused, levels start at 1"));

    input->setText(" 25 ");
    s.tap(s.named("GoButton"));
    EXPECT_EQ(DataManager::currentLevel(), 25);
    s.waitForLevel();
    // Numbers past the end go round the catalogue: (25 - 1) % 3 = 0, the first level. The stored
    // number stays 25.
    EXPECT_EQ(s.loadedName(), "L1");  // level 25 of a three-level catalogue
    EXPECT_EQ(DataManager::currentLevel(), 25);
    EXPECT_EQ(DataManager::levelPlayed(), 9) << "the solved count is left alone";

    // Looked up again because input and jump belong to the scene before the restart.
    s.named("EnterLevel")->getComponent<engine::ui::InputField>()->setText("+8");
    s.named("EnterLevel")->getComponent<EnterLevelInputfield>()->LoadLevel();
    s.waitForLevel();
    // (8 - 1) % 3 = 1, the second level.
    EXPECT_EQ(s.loadedName(), "L2");
}

TEST(FrameRate, FirstFrameShowsTenTimesTheRateThenSettles) {
    HeadlessGame game(1.0 / 60.0);
    engine::GameObject* o = game.rt->world.createObject("FPS");
    auto* text = o->addComponent<engine::ui::Text>();
    auto* fps = o->addComponent<FPScount>();
    fps->fpsText = text;
    game.frame();
    EXPECT_EQ(text->text, "600");
    // After 50 frames in all the value may still be settling, so 61 is accepted as well; after 350
    // it must be exactly 60.
    game.frames(49);
    const int shown = std::stoi(text->text);
    EXPECT_TRUE(shown == 60 || shown == 61) << shown;
    game.frames(300);
    EXPECT_EQ(text->text, "60");
}
