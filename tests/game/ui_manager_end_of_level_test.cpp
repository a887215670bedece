/*
 * Checks what the game screen does from a solved level until the next one is on. Solving starts
 * the effects at once and a wait of 2.5 seconds, after which the next-level button, the ad record
 * and the popups that are due arrive together. Tapping the button loads the next level or, after
 * the catalogue's last, shows a closing screen first. The tests set the counters in DataManager
 * before solving, because those decide which popups are due, and then let time pass frame by
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/i18n/localized_text.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "gallery/gallery_information.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/phase_change.h"
#include "game/ui_manager.h"
#include "platform/ads_manager.h"
#include "screens/all_levels_done.h"
#include "screens/screen_effects.h"
#include "settings/sound_level.h"
#include "ui_manager_fixture.h"

namespace {

TEST(EndOfLevel, EffectsAtOnceThenButtonRecordAndDuePopupsAfterTheDelay) {
    GameScreen s;
    // The first pair of numbers belongs to the rating prompt and the second to more games. The
    // first of a pair is the level that brings the prompt, so 100 keeps more games away here.
    s.setPrompts(1, 5, 100, 50);  // solving level 1 brings the rating prompt
    const float barBefore = s.ui->giftProgessSlider->value();
    s.solveLevel();

    EXPECT_TRUE(s.shown(s.ui->confettiParicle.get()));
    EXPECT_TRUE(s.shown(s.ui->tickIcon.get()));
    EXPECT_FALSE(s.shown(s.ui->helpButton.get()));
    EXPECT_FLOAT_EQ(s.ui->giftProgessSlider->value(), barBefore + 1);
    EXPECT_FALSE(s.shown(s.ui->NextLevelButton.get()));
    EXPECT_FALSE(s.shown(s.ui->ratingPopUp.get()));
    EXPECT_EQ(s.count("inter_endgame"), 0);

    // Up to just before 2.5 seconds nothing more comes; by one frame after it, all of it at once.
    s.game.frames(149);
    EXPECT_FALSE(s.shown(s.ui->NextLevelButton.get()));
    EXPECT_FALSE(s.shown(s.ui->ratingPopUp.get()));
    EXPECT_EQ(s.count("inter_endgame"), 0);
    // At 60 frames a second 149 frames are 2.483 seconds, so the limit is crossed one or two
    // frames later, as the summed frame times round. In whichever frame the button comes, the
    // popup has to come too.
    for (int i = 0; i < 2 && !s.shown(s.ui->NextLevelButton.get()); ++i) {
        s.game.frame();
        EXPECT_EQ(s.shown(s.ui->ratingPopUp.get()), s.shown(s.ui->NextLevelButton.get()));
    }
    EXPECT_TRUE(s.shown(s.ui->NextLevelButton.get()));
    EXPECT_TRUE(s.shown(s.ui->ratingPopUp.get()));
    EXPECT_FALSE(s.shown(s.ui->moregamesPopUp.get()));
    EXPECT_FALSE(s.shown(s.ui->giftOfferPopUp.get()));
    // One ad record, naming the level about to be played.
    std::vector<std::string> records = s.lines(R"("adWhere":"inter_endgame")");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find(R"("type":"Interstitial")"), std::string::npos) << records[0];
    EXPECT_NE(records[0].find(R"("level":2)"), std::string::npos) << records[0];
}

TEST(EndOfLevel, NoAdRecordWhileTheNoAdsSwitchIsOn) {
    GameScreen s;
    s.setPrompts(100, 5, 100, 5);
    auto* toggle = s.game.rt->world.createObject("NoAds")->addComponent<engine::ui::Toggle>();
    toggle->setIsOn(true);
    // The screen holds its ads manager under a more general type, so the switch can be reached
    // only through the concrete class.
    auto* ads = dynamic_cast<AdsManager*>(s.ui->adsManager.get());
    ASSERT_NE(ads, nullptr);
    ads->noAdsToggle = toggle;
    s.solveLevel();
    s.seconds(3);
    // The button proves that the delayed part ran and left out the ad record, rather than not
    // running at all.
    EXPECT_TRUE(s.shown(s.ui->NextLevelButton.get()));
    EXPECT_EQ(s.count("inter_endgame"), 0);
}

TEST(EndOfLevel, AReloadCancelsTheWaitingRoutines) {
    GameScreen s;
    // Both prompts are due after level 1, so the waiting part would have popups to show if it
    // survived the reload.
    s.setPrompts(1, 5, 1, 5);
    s.solveLevel();
    // One second is within the wait of 2.5 seconds; the 4 seconds after the reload go well past
    // its end.
    s.seconds(1);
    s.game.rt->world.requestReload();
    s.game.frame();
    s.seconds(4);
    // The reload builds a new screen, so it is looked up again. The old pointer serves only for
    // the comparison below and must not be followed any more.
    auto* fresh = s.game.rt->world.findComponent<UIManager>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, s.ui);
    EXPECT_FALSE(s.shown(fresh->NextLevelButton.get()));
    EXPECT_FALSE(s.shown(fresh->ratingPopUp.get()));
    EXPECT_FALSE(s.shown(fresh->moregamesPopUp.get()));
    EXPECT_EQ(s.count("inter_endgame"), 0);
}

TEST(EndOfLevel, TheNextLevelButtonPutsTheScreenBackForTheNextLevel) {
    GameScreen s;
    s.setPrompts(100, 5, 100, 5);  // no popups in the way
    s.solveLevel();
    s.seconds(2.6);
    ASSERT_TRUE(s.shown(s.ui->NextLevelButton.get()));
    s.seconds(0.5);  // the button has grown to its full size
    s.tap(s.ui->NextLevelButton.get());

    EXPECT_FALSE(s.shown(s.ui->confettiParicle.get()));
    EXPECT_FALSE(s.shown(s.ui->tickIcon.get()));
    EXPECT_FALSE(s.shown(s.ui->NextLevelButton.get()));
    EXPECT_TRUE(s.shown(s.ui->helpButton.get()));
    EXPECT_EQ(LevelManager::instance->currentTerm, "TITLE_B");
    // The pass record is written on the way to the next level, when the button is tapped.
    EXPECT_EQ(s.count(R"("status":"pass")"), 1);
    ASSERT_EQ(s.holder->childCount(), 1u);
    EXPECT_EQ(s.holder->child(0)->name(), "Level B");
}

TEST(EndOfLevel, GiftOfferComesAfterTheTenthSolvedLevelNotTheEleventh) {
    struct Case {
        int levelPlayedAfterWin;
        bool offer;
        bool firstGift;
    };
    // Gifts fall on every fifth win: the first is given outright at 5, while 10 and 30 bring an
    // offer and 11 lies between two gifts. 30 is the sixth and last gift, so 35, which would be
    // the seventh, brings nothing.
    for (const Case& c : {Case{5, false, true}, Case{10, true, false}, Case{11, false, false}, Case{30, true, false},
                          Case{35, false, false}}) {
        SCOPED_TRACE("levelPlayed " + std::to_string(c.levelPlayedAfterWin));
        GameScreen s;
        s.keepFirstGifts(6);  // the 35th win reaches beyond the last gift
        s.setPrompts(1000, 5, 1000, 5);
        // Set one below the wanted number, because solving the level adds the missing one.
        DataManager::setLevelPlayed(c.levelPlayedAfterWin - 1);
        DataManager::setCurrentLevel(c.levelPlayedAfterWin);
        s.solveLevel();
        // The popups are checked at 2.4 and at 2.6 seconds, on both sides of the 2.5 second delay.
        s.seconds(2.4);
        EXPECT_FALSE(s.shown(s.ui->giftOfferPopUp.get()));
        EXPECT_FALSE(s.shown(s.ui->successGiftOfferPopUp.get()));
        s.seconds(0.2);
        EXPECT_EQ(s.shown(s.ui->giftOfferPopUp.get()), c.offer);
        EXPECT_EQ(s.shown(s.ui->successGiftOfferPopUp.get()), c.firstGift);
    }
}

TEST(EndOfLevel, PopupsUpTogetherLeaveEachOthersButtonsFree) {
    GameScreen s;
    s.setPrompts(1, 5, 1, 5);  // rating and more games both come after level 1
    // The two counters are set apart from each other on purpose: the tenth win makes the gift
    // offer due while level 1 makes both prompts due, so that three popups are up together.
    DataManager::setLevelPlayed(9);
    DataManager::setCurrentLevel(1);
    s.solveLevel();
    s.seconds(3);
    ASSERT_TRUE(s.shown(s.ui->ratingPopUp.get()));
    ASSERT_TRUE(s.shown(s.ui->moregamesPopUp.get()));
    ASSERT_TRUE(s.shown(s.ui->giftOfferPopUp.get()));
    // Each popup's buttons are the topmost widget at their centre.
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    ASSERT_NE(events, nullptr);
    int buttons = 0;
    for (auto* popup : {s.ui->ratingPopUp.get(), s.ui->moregamesPopUp.get(), s.ui->giftOfferPopUp.get()}) {
        // The walk calls itself for the children, which a plain lambda cannot do by name, hence
        // the function object. A failed assertion inside leaves only the current call, not the
        // test.
        std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
            if (o->getComponent<engine::ui::Button>()) {
                auto hits = events->raycastAll(s.game.rt->camera.worldToScreen(o->position()));
                ASSERT_FALSE(hits.empty());
                EXPECT_EQ(hits.front()->gameObject(), o) << o->name() << " of " << popup->name() << " is covered";
                ++buttons;
            }
            for (auto& c : o->children()) visit(c.get());
        };
        visit(popup);
    }
    // Counting also guards against a walk that found no buttons and so checked nothing.
    EXPECT_EQ(buttons, 10);  // five stars and a close; play and a close; claim and a close
}

}  // namespace

namespace {

// Three wins in a row bring three different celebrations, each moving its pieces.
TEST(EndOfLevel, WinsTakeTurnsAmongThreeCelebrationsThatEachMove) {
    GameScreen s;
    engine::GameObject* celebration = s.ui->confettiParicle.get();
    ASSERT_NE(celebration, nullptr);
    auto* choice = celebration->getComponent<CelebrationChoice>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(celebration->childCount(), 3u);
    // Keeps the choice made at each win, so that the three can be compared pairwise at the end.
    std::vector<int> chosen;
    for (int win = 0; win < 3; ++win) {
        SCOPED_TRACE(win);
        s.solveLevel();
        chosen.push_back(choice->chosen());
        for (size_t i = 0; i < celebration->childCount(); ++i)
            EXPECT_EQ(celebration->child(i)->activeSelf(), static_cast<int>(i) == choice->chosen());
        engine::GameObject* shown = celebration->child(static_cast<size_t>(choice->chosen()));
        // The first piece of the celebration, wherever it sits in the tree.
        engine::GameObject* piece = shown->child(0);
        while (piece->childCount() > 0 && !piece->getComponent<engine::ui::Image>()) piece = piece->child(0);
        // The piece is measured at 0.1 and again at 0.4 seconds after the win, and has to have
        // moved more than 20 units, both axes added.
        s.seconds(0.1);
        const engine::Vec3 early = piece->position();
        s.seconds(0.3);
        const engine::Vec3 later = piece->position();
        EXPECT_GT(std::abs(later.x - early.x) + std::abs(later.y - early.y), 20) << shown->name() << " moves";
        // Together with the waits above this makes 3 seconds: the button comes at 2.5 and has half
        // a second to grow before it is tapped.
        s.seconds(2.6);
        s.tap(s.ui->NextLevelButton.get());
        EXPECT_FALSE(s.shown(celebration));
    }
    // All three pairs are compared, since different neighbours alone would allow the third to
    // repeat the first.
    EXPECT_NE(chosen[0], chosen[1]);
    EXPECT_NE(chosen[1], chosen[2]);
    EXPECT_NE(chosen[0], chosen[2]);
}

}  // namespace

namespace {

// The game screen's phase cue carries the screen's own sound that follows the effects
// setting: a phase change plays it, and with the effects off it stays silent.
TEST(EndOfLevel, ThePhaseCueIsTheScreensSoundThatFollowsTheEffectsSetting) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        GameScreen s;
        // Set after the screen was built, so the sound has to follow the setting as it is at the
        // phase change and not as it was at the start.
        DataManager::setSoundStatus(soundOn);
        engine::GameObject* sparkle = s.game.rt->world.find("PhaseCue");
        ASSERT_NE(sparkle, nullptr);
        ASSERT_NE(sparkle->findChild("Sparkle"), nullptr);
        auto* level = sparkle->findChild("Sparkle")->getComponent<SoundLevel>();
        ASSERT_NE(level, nullptr) << "a scene object carries it";
        ASSERT_NE(level->audioSource.get(), nullptr);
        // The sparkle waits inactive until a phase change is raised.
        EXPECT_FALSE(level->gameObject()->activeInHierarchy());
        PhaseChange::raise({0, 100, 0});
        // The sparkle shows with either setting; only the sound depends on it.
        EXPECT_TRUE(level->gameObject()->activeInHierarchy());
        EXPECT_EQ(level->audioSource->isPlaying(), soundOn);
    }
}

}  // namespace

namespace {

// On the fixture's small catalogue: the next-level button after its last level first shows
// the moment of its own with the gallery's progress; its button goes on to the catalogue's
// first entry again, and the moment comes back after the catalogue's second round.
TEST(EndOfLevel, AfterTheLastLevelTheAllLevelsDoneMomentShowsTheGalleryThenTheCatalogueWraps) {
    GameScreen s;
    s.setPrompts(100, 50, 100, 50);
    const int count = static_cast<int>(LevelManager::instance->level.size());
    // At least two entries are needed, so that there is a level that is not the last and must not
    // bring the closing screen.
    ASSERT_GE(count, 2);
    ASSERT_NE(GalleryInformation::instance, nullptr);
    // One unlocked gift gives the closing screen something to count: one collected, the first
    // picture open and the second still closed.
    GalleryInformation::instance->setGiftStatus(0, GiftStatus::unlocked);
    engine::GameObject* done = s.find("AllLevelsDone");
    ASSERT_NE(done, nullptr);
    auto* moment = done->getComponent<AllLevelsDone>();
    ASSERT_NE(moment, nullptr);
    // Plays one level through: solve, wait past the delay and the button's growth, clear popups
    // that could cover the button, then tap it. The two extra frames let the change of level
    // settle.
    auto next = [&] {
        s.solveLevel();
        s.seconds(3.1);
        ASSERT_TRUE(s.shown(s.ui->NextLevelButton.get()));
        s.hidePopups();
        s.tap(s.ui->NextLevelButton.get());
        s.game.frames(2);
    };

    for (int level = 1; level < count; ++level) {
        next();
        EXPECT_FALSE(moment->showing()) << level;
    }
    // The title letter follows the place in the catalogue: with 2 entries it is A + 1, so TITLE_B.
    EXPECT_EQ(LevelManager::instance->currentTerm, "TITLE_" + std::string(1, static_cast<char>('A' + count - 1)));

    next();  // the last of the catalogue
    ASSERT_TRUE(moment->showing());
    EXPECT_EQ(s.count(R"("status":"pass")"), count - 1) << "the next level waits for the moment's button";
    EXPECT_EQ(moment->collected(), 1);
    const size_t all = GalleryInformation::instance->giftList.size();
    EXPECT_EQ(moment->progress->text, "1 / " + std::to_string(all));
    // The bar is read in gifts, not as a fraction: one collected gift is 1.
    EXPECT_FLOAT_EQ(moment->bar->value(), 1);
    EXPECT_EQ(moment->gifts[0]->sprite, moment->openGiftPicture);
    EXPECT_EQ(moment->gifts[1]->sprite, moment->giftPicture);
    engine::GameObject* title = done->findInTree("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getComponent<engine::LocalizedText>(), nullptr);
    EXPECT_EQ(title->getComponent<engine::LocalizedText>()->term(), "All levels done");

    s.tap(done->findInTree("PlayAgainButton"));
    s.game.frames(2);
    EXPECT_FALSE(moment->showing());
    // The level number keeps growing while the catalogue starts over: with 2 entries the player is
    // on level 3 and sees the first entry.
    EXPECT_EQ(DataManager::currentLevel(), count + 1);
    EXPECT_EQ(LevelManager::instance->currentTerm, "TITLE_A") << "the catalogue's first entry again";
    ASSERT_EQ(s.holder->childCount(), 1u);
    EXPECT_EQ(s.holder->child(0)->name(), "Level A");
    // The pass record of the last level was held back until the closing screen's button was
    // tapped, which brings the count up to the full catalogue.
    EXPECT_EQ(s.count(R"("status":"pass")"), count);

    // With 2 entries this loop solves level 3, which must not bring the closing screen; the call
    // after it solves level 4, the end of the second round.
    for (int level = 1; level < count; ++level) {
        next();
        EXPECT_FALSE(moment->showing()) << count + level;
    }
    next();  // the catalogue's second round is done
    EXPECT_TRUE(moment->showing());
}

}  // namespace
