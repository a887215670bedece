/*
 * Drives the gift gallery in a headless game scene and checks gift states, tile captions, popups,
 * scrolling and the full-screen picture. A test stores a gift string and a solved count through
 * DataManager, then calls LoadData or solves a level and lets time run. In the string each gift
 * has a number and a space: 2 is collected, 1 waits for its video, 0 is locked. The scene must be
 * built first, since the helpers dereference the live catalogue instance unchecked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "engine/tween/easing.h"
#include "engine/ui/scroll_view.h"
#include "gallery/big_picture_popup.h"
#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "gallery/gift_process_show_button.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"
#include "platform/cc_ads.h"
#include "screens/gallery_screen.h"
#include "settings/language_button.h"
#include "support/reward_scene.h"

namespace {

GalleryInformation& catalogue() { return *GalleryInformation::instance; }
GiftStatus state(size_t i) { return catalogue().giftList[i].giftStatus; }

// Four solved levels plus the one solved here make five, the count at which gift 0 falls due. The
// checks at 2.4 s and 2.6 s bracket the wait, so a grant that comes too early or too late fails.
// This gift is unlocked at once, without a video.
TEST(GalleryScreen, TheFifthWinGrantsTheFirstGiftAndItsTileShowsItCollected) {
    RewardScene s;
    DataManager::setLevelPlayed(4);
    DataManager::setCurrentLevel(5);
    s.solveLevel();
    s.seconds(2.4);
    EXPECT_EQ(state(0), GiftStatus::locked) << "not before the wait";
    s.seconds(0.2);
    ASSERT_TRUE(s.shown(s.ui->successGiftOfferPopUp.get()));
    auto* popup = s.ui->successGiftOfferPopUp->getComponent<SuccessEarnGiftPopup>();
    EXPECT_EQ(popup->mainImage->sprite, catalogue().giftList[0].imageSprite.path);
    EXPECT_EQ(state(0), GiftStatus::unlocked);
    EXPECT_EQ(DataManager::dataGiftInfo().substr(0, 2), "2 ");
    GiftDisplay* tile = s.tile(0);
    EXPECT_EQ(tile->mainImage->sprite, catalogue().giftList[0].imageSprite.path);
    EXPECT_EQ(tile->statusIconImage->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(tile->buttonText->text, "Collected");
    EXPECT_TRUE(tile->zoomIconImage->gameObject()->activeSelf());

    // Its claim opens the gallery.
    s.tap(popup->claimButton->gameObject());
    EXPECT_FALSE(s.shown(s.ui->successGiftOfferPopUp.get()));
    EXPECT_TRUE(s.shown(s.gallery()));
}

// The win takes the count from 9 to 10, where the gift at index 1 falls due. Unlike the first gift
// it is only offered: its state becomes waittounlock, saved as 1, and the tile asks for a video.
TEST(GalleryScreen, TheTenthWinOffersTheSecondGiftWithItsVideoOnTheTile) {
    RewardScene s;
    DataManager::setDataGiftInfo("2 ");
    catalogue().LoadData();
    DataManager::setLevelPlayed(9);
    DataManager::setCurrentLevel(10);
    s.solveLevel();
    s.seconds(2.6);
    ASSERT_TRUE(s.shown(s.ui->giftOfferPopUp.get()));
    auto* offer = s.ui->giftOfferPopUp->getComponent<OfferEarnGiftPopup>();
    EXPECT_EQ(offer->currentid, 1);
    EXPECT_EQ(offer->mainImage->sprite, catalogue().giftList[1].imageSprite.path);
    EXPECT_EQ(state(1), GiftStatus::waittounlock);
    EXPECT_TRUE(catalogue().notifiIcon->activeSelf()) << "the badge on the gallery button";
    GiftDisplay* tile = s.tile(1);
    EXPECT_EQ(tile->mainImage->sprite, catalogue().giftList[1].imageSprite.path);
    EXPECT_NE(tile->statusIconImage->sprite.find("video"), std::string::npos);
    EXPECT_EQ(tile->buttonText->text, "Watch to unlock");
    EXPECT_FALSE(tile->zoomIconImage->gameObject()->activeSelf());
    EXPECT_EQ(DataManager::dataGiftInfo().substr(0, 4), "2 1 ");
}

TEST(GalleryScreen, AGiftCaughtUpAtTheLoadIsShownAtTheNextEndOfALevelOnce) {
    struct Case {
        int played;
        std::string saved;
        int gift;
        bool offered;  // the offer popup, else the first gift's success popup
    };
    // Gift i falls due at 5 * (i + 1) solved levels, so 5, 10 and 22 make gifts 0, 1 and 3 due (22
    // has passed 20). The next marks are 10, 15 and 25, at least three wins away, so the two wins
    // in the loop bring no gift of their own and the popup must come from the catch-up.
    for (const Case& c : {Case{5, "", 0, false}, Case{10, "2 ", 1, true}, Case{22, "2 2 2 ", 3, true}}) {
        SCOPED_TRACE(c.played);
        RewardScene s;
        DataManager::setDataGiftInfo(c.saved);
        DataManager::setLevelPlayed(c.played);
        DataManager::setCurrentLevel(c.played + 1);
        catalogue().LoadData();
        EXPECT_EQ(state(static_cast<size_t>(c.gift)), c.offered ? GiftStatus::waittounlock : GiftStatus::unlocked);
        EXPECT_EQ(s.tile(static_cast<size_t>(c.gift))->buttonText->text, c.offered ? "Watch to unlock" : "Collected");
        engine::GameObject* popup = c.offered ? s.ui->giftOfferPopUp.get() : s.ui->successGiftOfferPopUp.get();
        EXPECT_FALSE(s.shown(popup)) << "not before the next end of a level";

        s.solveLevel();
        s.seconds(2.4);
        EXPECT_FALSE(s.shown(popup));
        s.seconds(0.2);
        ASSERT_TRUE(s.shown(popup));
        if (c.offered) EXPECT_EQ(popup->getComponent<OfferEarnGiftPopup>()->currentid, c.gift);
        else
            EXPECT_EQ(popup->getComponent<SuccessEarnGiftPopup>()->mainImage->sprite,
                      catalogue().giftList[0].imageSprite.path);

        // Hidden by hand and not claimed, so the second win proves that having been shown is
        // enough to stop a repeat.
        popup->setActive(false);
        s.solveLevel();
        s.seconds(3);
        EXPECT_FALSE(s.shown(popup)) << "shown once";
    }
}

TEST(GalleryScreen, AWinBeyondTheLastGiftBringsNothing) {
    RewardScene s;
    const int gifts = static_cast<int>(catalogue().giftList.size());
    // Blanks give the string the length of a full save but hold no state. LoadData is not called
    // after this, because with so many wins it would catch up the locked gifts and rewrite the
    // string compared at the end.
    DataManager::setDataGiftInfo(std::string(static_cast<size_t>(gifts) * 2, ' '));
    // With twelve gifts this is 64, and the win makes it 65, one step of five past the last gift
    // at 60.
    DataManager::setLevelPlayed(5 * (gifts + 1) - 1);
    DataManager::setCurrentLevel(5 * (gifts + 1));
    const std::string before = DataManager::dataGiftInfo();
    s.solveLevel();
    s.seconds(3);
    EXPECT_FALSE(s.shown(s.ui->giftOfferPopUp.get()));
    EXPECT_FALSE(s.shown(s.ui->successGiftOfferPopUp.get()));
    EXPECT_EQ(DataManager::dataGiftInfo(), before);
}

TEST(GalleryScreen, ALockedTileAnnouncesItsLevelInEveryLanguageAndFollowsALevelJump) {
    RewardScene s;
    // Gift 2 is reached at the fifteenth solved level.
    ASSERT_EQ(catalogue().giftList[2].levelUnlock, 15);
    struct Case {
        const char* language;
        std::string locked, waiting, collected;
    };
    auto& loc = s.game.rt->localization;
    for (const char* language : {"English", "Vietnamese", "Arabic", "French"}) {
        SCOPED_TRACE(language);
        DataManager::setLanguageStatus(language);
        loc.setCurrentLanguage(language);
        DataManager::setDataGiftInfo("2 1 0 ");
        DataManager::setLevelPlayed(10);
        DataManager::setCurrentLevel(11);
        catalogue().LoadData();
        // Arabic comes in display order: the number that ends the sentence stands on the left.
        const bool arabic = std::string(language) == "Arabic";
        auto announced = [&](const std::string& n) {
            return arabic ? n + " " + loc.translate("Unlock At Level") : loc.translate("Unlock At Level") + " " + n;
        };
        // The caption names the level whose win will bring the gift: current + (levelUnlock -
        // solved) - 1, here 11 + (15 - 10) - 1 = 15.
        EXPECT_EQ(s.tile(2)->buttonText->text, announced("15"));
        EXPECT_EQ(s.tile(1)->buttonText->text, loc.translate("Watch To Unlock"));
        EXPECT_EQ(s.tile(0)->buttonText->text, loc.translate("Collected"));
        // The expected captions are built with translate too, so they could match even if the term
        // came back unchanged; this check rules that out.
        EXPECT_NE(loc.translate("Unlock At Level"), "Unlock At Level") << "a translation, not the term";
        // After a jump to level 40 with three levels solved, the numbers move with the levels.
        DataManager::setLevelPlayed(3);
        DataManager::setCurrentLevel(40);
        s.ui->UpdateTextAndUI();
        catalogue().galleryPopup->DisplayGift();
        // 40 + (15 - 3) - 1 = 51: twelve wins are still needed, and level 40 is the first of them.
        EXPECT_EQ(s.tile(2)->buttonText->text, announced("51"));
    }
}

TEST(GalleryScreen, ALanguageChoiceRedrawsTheCaptions) {
    RewardScene s;
    DataManager::setDataGiftInfo("2 ");
    catalogue().LoadData();
    EXPECT_EQ(s.tile(0)->buttonText->text, "Collected");
    LanguageButton* panel = s.game.rt->world.findComponent<LanguageButton>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->galleryPopup) << "the language panel redraws the gallery";
    // The list is opened before an entry is tapped. Nothing below asks for a redraw, so the new
    // caption has to come through the panel's own galleryPopup reference. If no entry is named
    // French, nothing is tapped and the language check fails.
    panel->LanguageButtonOnOff();
    s.game.frame();
    for (engine::GameObject* entry : panel->entries())
        if (entry->name() == "French") s.tap(entry);
    EXPECT_EQ(DataManager::languageStatus(), "French");
    EXPECT_EQ(s.tile(0)->buttonText->text, "Obtenu");
}

TEST(GalleryScreen, OpensInTheStoredLanguageOfAPlayerWhoChoseOneEarlier) {
    // The language is applied at the first frame, after the catalogue's first load.
    HeadlessGame game;
    // Translations, language and gifts must be in place before the scene starts. RewardScene has
    // its scene up once it is constructed, which is too late for this case, hence the bare
    // HeadlessGame.
    game.loadShippedTranslations();
    DataManager::setLanguageStatus("French");
    DataManager::setDataGiftInfo("2 1 ");
    game.startGameScene({makePictureLevel("Level A", "TITLE_A")});
    game.frames(3);
    GalleryInformation& gallery = *GalleryInformation::instance;
    gallery.galleryPopup->gameObject()->setActive(true);
    EXPECT_EQ(gallery.giftList[0].giftDisplay->buttonText->text, "Obtenu");
    EXPECT_EQ(gallery.giftList[1].giftDisplay->buttonText->text, "Regarder pour débloquer");
}

TEST(GalleryScreen, TenRedrawsLeaveEachButtonOneActionAndOneTapAsksForOneVideo) {
    RewardScene s;
    DataManager::setDataGiftInfo("2 1 0 ");
    catalogue().LoadData();
    // A redraw that added its listener on top of the earlier ones would make one tap ask for
    // several videos. After ten redraws the collected and the waiting tile must still have one
    // action each, and the locked tile none.
    for (int i = 0; i < 10; ++i) catalogue().galleryPopup->DisplayGift();
    EXPECT_EQ(s.tile(0)->button()->listenerCount(), 1u);
    EXPECT_EQ(s.tile(1)->button()->listenerCount(), 1u);
    EXPECT_EQ(s.tile(2)->button()->listenerCount(), 0u);
    s.gallery()->setActive(true);
    s.seconds(0.5);
    ASSERT_TRUE(CC_Ads::Current && CC_Ads::Current->isRewardedAdReady());
    s.tap(s.tile(1)->buttonImage->gameObject());
    EXPECT_EQ(s.count("gift 1 asks for a rewarded video"), 1);
    EXPECT_NE(s.network->videoScreen(), nullptr);
    // Watched to the end, the gift is collected and announced.
    s.seconds(1.5);
    EXPECT_EQ(s.network->videoScreen(), nullptr);
    EXPECT_EQ(state(1), GiftStatus::unlocked);
    EXPECT_EQ(DataManager::dataGiftInfo().substr(0, 6), "2 2 0 ");
    EXPECT_EQ(s.count("\"adWhere\":\"rewardads_giftbox\""), 1);
    // The popup shows in place of the gallery, and its claim brings the gallery back.
    EXPECT_TRUE(s.shown(s.ui->successGiftOfferPopUp.get()));
    EXPECT_FALSE(s.shown(s.gallery()));
    s.tap(s.ui->successGiftOfferPopUp->getComponent<SuccessEarnGiftPopup>()->claimButton->gameObject());
    EXPECT_TRUE(s.shown(s.gallery()));
    EXPECT_EQ(s.tile(1)->buttonText->text, "Collected");
}

TEST(GiftProgress, TheGiftAtTheEndOfTheBarOpensThePanelAboutTheNextGift) {
    RewardScene s;
    engine::GameObject* giftIcon = s.ui->giftProgessSlider->gameObject()->findChild("Gift");
    ASSERT_NE(giftIcon, nullptr);
    auto* show = giftIcon->getComponent<GiftProcessShowButton>();
    ASSERT_NE(show, nullptr);
    ASSERT_FALSE(s.shown(show->GiftProgessPopup.get()));
    s.tap(giftIcon);
    ASSERT_TRUE(s.shown(show->GiftProgessPopup.get()));
    s.seconds(0.5);
    s.tap(show->GiftProgessPopup->findInTree("CloseButton"));
    EXPECT_FALSE(s.shown(show->GiftProgessPopup.get()));
}

// Gallery with gift 0 collected, 1 waiting, the rest locked, on screen.
struct OpenGallery : RewardScene {
    // The base constructor has already built the scene, so the string stored here needs LoadData
    // to reach the tiles.
    OpenGallery() {
        DataManager::setDataGiftInfo("2 1 ");
        catalogue().LoadData();
        gallery()->setActive(true);
        seconds(0.2);
    }
    BigPicturePopup& view() const { return *BigPicturePopup::instance; }
    bool viewShown() const { return shown(view().mainImage->gameObject()); }
};

TEST(BigPicture, OnlyACollectedGiftOpensFullScreenFromItsPictureOrItsButton) {
    OpenGallery s;
    ASSERT_NE(BigPicturePopup::instance, nullptr);
    EXPECT_FALSE(s.viewShown());
    for (size_t locked : {1u, 2u}) {
        s.tap(s.tile(locked)->mainImage->gameObject());
        EXPECT_FALSE(s.viewShown()) << "tile " << locked;
    }
    s.tap(s.tile(0)->mainImage->gameObject());
    ASSERT_TRUE(s.viewShown());
    EXPECT_EQ(s.view().mainImage->sprite, catalogue().giftList[0].imageSprite.path);
    EXPECT_EQ(s.view().mainImage->size, catalogue().giftList[0].imageSprite.nativeSize);
    // The close button reaches full size 90 frames, or 1.5 s, after opening; the wait lets it get
    // there before the tap.
    s.seconds(2);
    s.tap(s.view().closeButton->gameObject());
    EXPECT_FALSE(s.viewShown());
    EXPECT_FALSE(s.shown(s.view().background->gameObject()));
    EXPECT_FALSE(s.shown(s.view().closeButton->gameObject()));
    s.tap(s.tile(0)->buttonImage->gameObject());
    EXPECT_TRUE(s.viewShown());
}

TEST(BigPicture, TheBackdropFadesThePictureGrowsAndTheCloseButtonFollowsHalfASecondLater) {
    OpenGallery s;
    BigPicturePopup& view = s.view();
    // Called directly and not through a tap, so no frame runs before the starting values are read
    // and the frame counts below start from zero.
    view.ShowBigPicture(catalogue().giftList[0].imageSprite);
    auto pictureScale = [&] { return view.mainImage->gameObject()->localScale().x; };
    auto closeScale = [&] { return view.closeButton->gameObject()->localScale().x; };
    EXPECT_EQ(view.background->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(pictureScale(), 0);
    EXPECT_EQ(closeScale(), 0);
    namespace tw = engine::tween;
    // Frames of 1/60 s: at each time, what each animation has reached.
    struct Moment {
        int frame;
        float picture, close, fade;
    };
    const float end = view.endBackgroundColor.a;
    int ran = 0;
    // The picture grows over frames 0 to 60, the close button over 30 to 90, and the backdrop
    // fades over 0 to 30. At frame 45 the picture is at 0.75 of its time and the button at (45 -
    // 30) / 60 = 0.25; InOutCubic turns these into 0.9375 and 0.0625. Moments must stay in rising
    // order, because the loop runs just the frames between one and the next.
    for (const Moment& m :
         {Moment{15, tw::ease(tw::Ease::InOutCubic, 0.25f), 0, tw::ease(tw::kDefaultEase, 0.5f) * end},
          Moment{30, 0.5f, 0, end},
          Moment{45, tw::ease(tw::Ease::InOutCubic, 0.75f), tw::ease(tw::Ease::InOutCubic, 0.25f), end},
          Moment{60, 1, 0.5f, end}, Moment{90, 1, 1, end}}) {
        SCOPED_TRACE("after " + std::to_string(m.frame) + " frames");
        s.game.frames(m.frame - ran);
        ran = m.frame;
        EXPECT_NEAR(pictureScale(), m.picture, 1e-4);
        EXPECT_NEAR(closeScale(), m.close, 1e-4);
        EXPECT_NEAR(view.background->color.a, m.fade, 1e-4);
    }
    EXPECT_EQ(view.background->color, view.endBackgroundColor);
}

TEST(BigPicture, ATapBesideThePictureClosesItAndOneOnItDoesNot) {
    OpenGallery s;
    s.view().ShowBigPicture(catalogue().giftList[0].imageSprite);
    s.seconds(2);
    // Press and release go into separate frames, so the game sees first the one and then the
    // other. The pointer takes screen coordinates, hence the conversion from the world point.
    auto tapAt = [&](engine::Vec3 world) {
        const engine::Vec2 at = s.game.rt->camera.worldToScreen(world);
        s.game.rt->pointer.pushDown(at);
        s.game.frame();
        s.game.rt->pointer.pushUp(at);
        s.game.frame();
    };
    tapAt(s.view().mainImage->gameObject()->position());
    EXPECT_TRUE(s.viewShown()) << "a tap on the picture";
    tapAt({0, -900, 0});
    EXPECT_FALSE(s.viewShown()) << "a tap under the picture";
    EXPECT_FALSE(s.shown(s.view().background->gameObject()));
    EXPECT_TRUE(s.shown(s.gallery())) << "back on the tiles";
}

TEST(GalleryScreen, TheMouseWheelScrollsTheTilesButNotThroughTheHeader) {
    OpenGallery s;
    auto* scroll = s.gallery()->findInTree("GalleryView")->getComponent<engine::ui::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->scrollRange(), 2 * scroll->wheelStep);
    // pushWheel carries no position, so the pointer is moved first; where it stands decides
    // whether the list scrolls.
    auto wheelAt = [&](engine::Vec3 world, float notches) {
        s.game.rt->pointer.pushMove(s.game.rt->camera.worldToScreen(world));
        s.game.rt->pointer.pushWheel(notches);
        s.game.frame();
    };
    struct Turn {
        engine::Vec3 at;
        float notches;
        float offset;  // after it
    };
    // Each row starts from the offset the one before it left, so their order matters: from 0 to
    // two steps, back to one, still one over the header, then 0 and the full range. The 50-notch
    // turns overshoot on purpose, so that the limit itself is reached.
    const Turn turns[] = {
        {{0, 0, 0}, -2, 2 * scroll->wheelStep},      // towards the player: further down the list
        {{0, 0, 0}, 1, scroll->wheelStep},           // and back
        {{0, 820, 0}, -3, scroll->wheelStep},        // over the header band: nothing moves
        {{0, -300, 0}, 50, 0},                       // never above the top
        {{0, -300, 0}, -50, scroll->scrollRange()},  // nor past the end
    };
    for (const Turn& t : turns) {
        wheelAt(t.at, t.notches);
        EXPECT_NEAR(scroll->offset(), t.offset, 1e-3) << t.notches << " notches at y " << t.at.y;
    }
}

TEST(GiftProgress, ThePanelSaysHowManyLevelsRemainToTheNextGift) {
    RewardScene s;
    engine::GameObject* giftIcon = s.ui->giftProgessSlider->gameObject()->findChild("Gift");
    ASSERT_NE(giftIcon, nullptr);
    engine::GameObject* panel = giftIcon->getComponent<GiftProcessShowButton>()->GiftProgessPopup.get();
    ASSERT_NE(panel, nullptr);
    auto& loc = s.game.rt->localization;
    struct Case {
        const char* language;
        int solved;
        std::string expected;
    };
    // The number is 5 - solved % 5: 0 gives 5, 4 gives 1, 23 gives 2 and 11 gives 4. At exactly 5
    // a new stretch begins, so the answer is 5 and not 0.
    const Case cases[] = {
        {"English", 0, "Levels to your next gift: 5"},
        {"English", 4, "Levels to your next gift: 1"},
        {"English", 5, "Levels to your next gift: 5"},
        {"French", 23, "Niveaux avant ton cadeau : 2"},
        {"Arabic", 11, "4 "},  // then the words: in display order, the number is read last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ", " + std::to_string(c.solved) + " solved");
        DataManager::setLanguageStatus(c.language);
        s.ui->UpdateTextAndUI();
        // Set after UpdateTextAndUI, so the panel has to read the solved count when it opens and
        // cannot rely on that earlier refresh.
        DataManager::setLevelPlayed(c.solved);
        // The panel is still open from the previous case, and the tap has to open it afresh for
        // the text to be worked out again.
        panel->setActive(false);
        s.tap(giftIcon);
        ASSERT_TRUE(s.shown(panel));
        const std::string shown = panel->findInTree("Countdown")->getComponent<engine::ui::Text>()->text;
        if (std::string(c.language) == "Arabic") EXPECT_EQ(shown, c.expected + loc.translate("NEXT_GIFT_COUNT"));
        else EXPECT_EQ(shown, c.expected);
    }
}

}  // namespace
