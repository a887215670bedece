/*
 * Opens the popups that can follow a win on a headless game screen and checks what a press on them
 * leaves behind. Popups adds to the shared screen a shortcut that shows a popup directly and a
 * lookup for one rating star. Presses go through the pointer, and the results are read from
 * visibility, DataManager, the preference store and the log. Where the end-of-level sequence
 * itself matters, the tests solve a level and let the clock run before they look.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/widgets.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"
#include "platform/cc_push.h"
#include "platform/rating_popup.h"
#include "ui_manager_fixture.h"

namespace {

// The popups after a win, answered through the pointer as a player would.
struct Popups : GameScreen {
    void bringUp(engine::GameObject* popup) {
        popup->setActive(true);
        seconds(0.5);  // grown to full size
    }
    engine::GameObject* star(int id) {
        // Stars sit two levels below the popup, inside rows, and are matched by component ID
        // rather than by object name. The result is null for an unknown ID, and the test uses it
        // unchecked, so ask for IDs that exist.
        for (auto& row : ui->ratingPopUp->children())
            for (auto& s : row->children())
                if (auto* r = s->getComponent<RatePopUp>(); r && r->ID == id) return s.get();
        return nullptr;
    }
};

TEST(RatingPopup, AnyStarRatesThanksAndClosesOnTheNextFrame) {
    for (int id : {1, 4, 5}) {
        SCOPED_TRACE("star " + std::to_string(id));
        Popups s;
        s.bringUp(s.ui->ratingPopUp.get());
        engine::GameObject* thanks = s.star(id)->getComponent<RatePopUp>()->thankyouPopup.get();
        ASSERT_NE(thanks, nullptr);
        engine::Vec2 at = s.game.rt->camera.worldToScreen(s.star(id)->position());
        // Pressed by hand instead of with tap(), because the checks below need the state between
        // two single frames: the rating is stored first, and the popups swap one frame later.
        s.game.rt->pointer.pushDown(at);
        s.game.frame();
        s.game.rt->pointer.pushUp(at);
        s.game.frame();  // the press
        EXPECT_TRUE(DataManager::ratedStatus());
        EXPECT_TRUE(s.shown(s.ui->ratingPopUp.get()));
        s.game.frame();  // a frame later
        EXPECT_FALSE(s.shown(s.ui->ratingPopUp.get()));
        EXPECT_TRUE(s.shown(thanks));
        EXPECT_EQ(s.count("RATE IN GOOGLE PLAY"), id == 5 ? 1 : 0);
    }
}

TEST(MoreGamesPopup, FollowingTheLinkRecordsThePromotedGameOnce) {
    Popups s;
    CC_Push* push = CC_Push::instance;
    ASSERT_NE(push, nullptr);
    s.seconds(2.5);  // the promoted game is read from the configuration
    push->adr_LinkPush = "https://play.google.com/store/apps/details?id=com.example.other&hl=en";
    s.bringUp(s.ui->moregamesPopUp.get());
    engine::GameObject* play = s.ui->moregamesPopUp->findInTree("PlayButton");
    s.tap(play);
    EXPECT_TRUE(push->isGameDownloaded);
    // The preference key is the tail of the link from the question mark on, so the host and path
    // play no part in it.
    EXPECT_EQ(s.game.rt->prefs().getInt("?id=com.example.other&hl=en", 0), 1);
    EXPECT_EQ(s.count("open-link: https://play.google.com/store/apps/details?id=com.example.other&hl=en"), 1);
    EXPECT_TRUE(s.shown(s.ui->moregamesPopUp.get()));  // the button does not close it
    s.tap(play);
    // A second press still opens the link, hence two open-link lines in total, but it also logs
    // that the game is already known.
    EXPECT_EQ(s.count("game da tai roi!"), 1);
    EXPECT_EQ(s.count("open-link: "), 2);

    // Once followed, the prompt does not come again.
    s.setPrompts(100, 5, 1, 1);
    // The popup is still open from the presses above; left open, it would make the final check
    // fail whatever the win did.
    s.hidePopups();
    s.solveLevel();
    s.seconds(3);
    EXPECT_FALSE(s.shown(s.ui->moregamesPopUp.get()));
}

TEST(MoreGamesPopup, WithoutALinkTheButtonDoesNothing) {
    Popups s;
    s.seconds(2.5);
    CC_Push::instance->adr_LinkPush.clear();
    s.bringUp(s.ui->moregamesPopUp.get());
    s.tap(s.ui->moregamesPopUp->findInTree("PlayButton"));
    EXPECT_FALSE(CC_Push::instance->isGameDownloaded);
    EXPECT_EQ(s.count("open-link"), 0);
    EXPECT_EQ(s.count("Packake name"), 0);
}

TEST(GiftPopups, TheFirstGiftsClaimOpensTheGalleryAndBindsOnceHoweverOftenShown) {
    Popups s;
    auto* success = s.ui->successGiftOfferPopUp->getComponent<SuccessEarnGiftPopup>();
    ASSERT_NE(success, nullptr);
    // Showing the popup again must not add a listener, or one press would run the claim several
    // times.
    for (int i = 0; i < 3; ++i) {
        s.bringUp(s.ui->successGiftOfferPopUp.get());
        EXPECT_EQ(success->claimButton->listenerCount(), 1u);
        s.ui->successGiftOfferPopUp->setActive(false);
    }
    s.bringUp(s.ui->successGiftOfferPopUp.get());
    s.tap(success->claimButton->gameObject());
    EXPECT_FALSE(s.shown(s.ui->successGiftOfferPopUp.get()));
    EXPECT_TRUE(s.shown(success->galleryPopup->gameObject()));
}

TEST(GiftPopups, ClaimingAnOfferAsksForTheGiftsVideoAndCloses) {
    Popups s;
    // The win raises 14 to 15, and 15 / 5 = 3 gifts earned, which is index 2 counted from zero.
    DataManager::setLevelPlayed(14);
    DataManager::setCurrentLevel(15);
    s.setPrompts(1000, 5, 1000, 5);
    s.solveLevel();
    s.seconds(3);
    ASSERT_TRUE(s.shown(s.ui->giftOfferPopUp.get()));
    auto* offer = s.ui->giftOfferPopUp->getComponent<OfferEarnGiftPopup>();
    EXPECT_EQ(offer->currentid, 2);  // the third gift, after fifteen solved levels
    s.tap(offer->claimButton->gameObject());
    EXPECT_FALSE(s.shown(s.ui->giftOfferPopUp.get()));
    EXPECT_EQ(s.count("gift 2 asks for a rewarded video"), 1);
}

}  // namespace
