/*
 * Checks what the game screen shows outside the popup answers: the eraser under the finger, the
 * notice for a lost connection, the level label and title, and the gift progress bar. The tests
 * set the state through DataManager, LevelManager or the pointer, then refresh with
 * UpdateTextAndUI, solve a level or run a frame, and read the widgets. The later tests rest on the
 * difference between a solved level that is still on screen and the next one, which takes over
 * when NextLevel is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "ui_manager_fixture.h"

namespace {

TEST(EraserCursor, FollowsTheFingerOnThePictureAndHidesOverButtons) {
    GameScreen s;
    auto& pointer = s.game.rt->pointer;
    engine::GameObject* eraser = s.ui->eraser.get();
    ASSERT_NE(eraser, nullptr);
    EXPECT_FALSE(s.shown(eraser));

    // On the picture: under the finger, in the picture plane.
    pointer.pushDown({600, 900});
    s.game.frame();
    EXPECT_TRUE(s.shown(eraser));
    // The expected place comes from the same camera that draws the screen, so the check holds for
    // any camera setup that maps this pixel onto the picture.
    engine::Vec3 expected = s.game.rt->camera.screenToWorld({600, 900});
    EXPECT_NEAR(eraser->position().x, expected.x, 1e-3);
    EXPECT_NEAR(eraser->position().y, expected.y, 1e-3);
    EXPECT_NEAR(eraser->position().z, 0, 1e-3);
    pointer.pushMove({500, 1000});
    s.game.frame();
    EXPECT_TRUE(s.shown(eraser));
    EXPECT_NEAR(eraser->position().x, s.game.rt->camera.screenToWorld({500, 1000}).x, 1e-3);

    // Gone in the frame of the release.
    pointer.pushUp({500, 1000});
    s.game.frame();
    EXPECT_FALSE(s.shown(eraser));

    // A finger held on the hint button counts as over the UI.
    engine::Vec2 hint = s.game.rt->camera.worldToScreen(s.ui->helpButton->position());
    pointer.pushDown(hint);
    s.game.frame();
    EXPECT_FALSE(s.shown(eraser));
    // Holding still for more frames must not bring the eraser up; the finger has to leave the
    // button first.
    s.game.frames(5);
    EXPECT_FALSE(s.shown(eraser));
    // Sliding onto the picture brings it back; lifting anywhere hides it.
    pointer.pushMove({540, 960});
    s.game.frame();
    EXPECT_TRUE(s.shown(eraser));
    // The move and the release both arrive before the next frame, so the eraser has to go although
    // the last frame saw the finger on the picture.
    pointer.pushMove(hint);
    pointer.pushUp(hint);
    s.game.frame();
    EXPECT_FALSE(s.shown(eraser));
}

TEST(ConnectivityNotice, FollowsReachabilityFromTheNextFrame) {
    GameScreen s;
    bool reachable = true;
    // Captured by reference, so changing the local variable below is enough to cut or restore the
    // connection for the running game.
    s.game.rt->networkReachable = [&] { return reachable; };
    s.game.frame();
    EXPECT_FALSE(s.shown(s.ui->internetPopUp.get()));
    reachable = false;
    s.game.frame();
    EXPECT_TRUE(s.shown(s.ui->internetPopUp.get()));
    // Over everything else, also the end-of-level popups.
    s.setPrompts(1, 5, 1, 5);
    // With both start levels at 1 the rating and more-games prompts are due on this win, which
    // gives the notice something to stay above.
    s.solveLevel();
    s.seconds(3);
    EXPECT_TRUE(s.shown(s.ui->internetPopUp.get()));
    reachable = true;
    s.game.frame();
    EXPECT_FALSE(s.shown(s.ui->internetPopUp.get()));
}

TEST(ScreenText, LevelLabelPutsTheNumberFirstOnlyInArabic) {
    struct Case {
        const char* language;
        const char* label;
    };
    // A new screen for each language keeps the label of one case from passing for the next.
    for (const Case& c : {Case{"English", "Level 12"}, Case{"French", "Niveau 12"}, Case{"Vietnamese", "Màn 12"}}) {
        SCOPED_TRACE(c.language);
        GameScreen s;
        s.game.loadShippedTranslations();
        DataManager::setLanguageStatus(c.language);
        DataManager::setCurrentLevel(12);
        s.ui->UpdateTextAndUI();
        EXPECT_EQ(s.ui->textLevel->text, c.label);
        EXPECT_EQ(s.game.rt->localization.currentLanguage(), c.language);
    }
    GameScreen s;
    s.game.loadShippedTranslations();
    DataManager::setLanguageStatus("Arabic");
    DataManager::setCurrentLevel(12);
    s.ui->UpdateTextAndUI();
    const std::string word = s.game.rt->localization.translate("Level");
    // Without this check a missing translation would leave "12 " as the expected text, and the
    // test could pass with no word at all.
    ASSERT_FALSE(word.empty());
    EXPECT_EQ(s.ui->textLevel->text, "12 " + word);
}

TEST(ScreenText, TitleFollowsTheLoadedLevel) {
    GameScreen s;
    ASSERT_TRUE(s.game.rt->localization.loadText(
        R"({"languages": ["English"], "terms": {"TITLE_A": {"English": "First"}, "TITLE_B": {"English": "Second"}}})"));
    LevelManager::instance->LoadLevel(2);
    s.game.frame();
    EXPECT_EQ(s.ui->textTitle->text, "Second");
    // No frame runs after this load, so the title has to be set within LoadLevel itself.
    LevelManager::instance->LoadLevel(1);
    EXPECT_EQ(s.ui->textTitle->text, "First");
}

TEST(GiftProgressBar, ShowsProgressWithinTheGroupOfFiveUntilTheLastGift) {
    // The gallery has six tiles: thirty solved levels reach the last gift.
    struct Case {
        int levelPlayed;
        bool shown;
        float value;
    };
    // The bar shows the remainder of a division by five: 3 gives 3, 5 starts a new group at 0, and
    // 29 gives 4. At 30, which is 6 tiles times 5, no gift is left to earn and the bar goes away;
    // 31 checks that it stays away beyond the limit.
    for (const Case& c : {Case{0, true, 0}, Case{3, true, 3}, Case{5, true, 0}, Case{29, true, 4}, Case{30, false, 0},
                          Case{31, false, 0}}) {
        SCOPED_TRACE("levelPlayed " + std::to_string(c.levelPlayed));
        GameScreen s;
        s.keepFirstGifts(6);
        ASSERT_EQ(s.ui->galleryContent->childCount(), 6u);
        DataManager::setLevelPlayed(c.levelPlayed);
        s.ui->UpdateTextAndUI();
        EXPECT_EQ(s.shown(s.ui->giftProgessSlider->gameObject()), c.shown);
        if (c.shown) {
            EXPECT_FLOAT_EQ(s.ui->giftProgessSlider->value(), c.value);
        }
    }
}

TEST(GiftProgressBar, TheFifthWinOfAGroupFillsItAndTheNextLoadEmptiesIt) {
    GameScreen s;
    s.keepFirstGifts(6);
    // Start levels of 1000 keep the rating and more-games prompts out of the way, so the gift
    // offer is the popup that this win brings.
    s.setPrompts(1000, 5, 1000, 5);
    DataManager::setLevelPlayed(29);
    DataManager::setCurrentLevel(30);
    s.ui->UpdateTextAndUI();
    s.solveLevel();
    // The win takes the count from 29 to 30. A plain refresh at 30 would hide the bar, yet the end
    // screen first has to show the group filled, 4 + 1 = 5; hiding waits for the next level.
    EXPECT_FLOAT_EQ(s.ui->giftProgessSlider->value(), 5);
    s.seconds(2.6);
    EXPECT_TRUE(s.shown(s.ui->giftOfferPopUp.get()));
    LevelManager::instance->NextLevel();
    EXPECT_FALSE(s.shown(s.ui->giftProgessSlider->gameObject()));
}

// A language chosen on the end screen renews its words, not what it shows: the solved
// level's number, title and picture stay together, and the bar keeps the win it just took.
TEST(ScreenText, ALanguageChangeOnTheEndScreenKeepsTheSolvedLevelTogether) {
    GameScreen s;
    ASSERT_TRUE(s.game.rt->localization.loadText(R"({"languages": ["English", "French"], "terms": {)"
                                                 R"("Level": {"English": "Level", "French": "Niveau"},)"
                                                 R"("TITLE_A": {"English": "First", "French": "Premier"},)"
                                                 R"("TITLE_B": {"English": "Second", "French": "Deuxième"}}})"));
    s.setPrompts(1000, 5, 1000, 5);
    DataManager::setLevelPlayed(4);
    DataManager::setCurrentLevel(1);
    s.ui->UpdateTextAndUI();
    // Kept as a pointer so that the later comparison tells the same picture object from a reloaded
    // copy that looks alike.
    engine::GameObject* picture = s.holder->child(0);
    s.solveLevel();
    // The saved level has already moved on to 2 while the screen still shows level 1. A refresh
    // that took its number from the saved level would write "Niveau 2" here.
    ASSERT_EQ(DataManager::currentLevel(), 2);
    EXPECT_FLOAT_EQ(s.ui->giftProgessSlider->value(), 5);
    DataManager::setLanguageStatus("French");
    s.ui->UpdateTextAndUI();
    EXPECT_EQ(s.ui->textLevel->text, "Niveau 1");
    EXPECT_EQ(s.ui->textTitle->text, "Premier");
    EXPECT_EQ(s.holder->child(0), picture);
    // Five levels are now solved, and 5 % 5 would empty the bar; the refresh has to keep the
    // filled state of the win until the next level loads.
    EXPECT_FLOAT_EQ(s.ui->giftProgessSlider->value(), 5);
    // The next level brings its own number, title and an empty bar.
    LevelManager::instance->NextLevel();
    s.game.frame();
    EXPECT_EQ(s.ui->textLevel->text, "Niveau 2");
    EXPECT_EQ(s.ui->textTitle->text, "Deuxième");
    EXPECT_FLOAT_EQ(s.ui->giftProgessSlider->value(), 0);
}

}  // namespace
