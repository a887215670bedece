/*
 * Checks the rating prompt from the star press to its outcome. A press marks the game as rated and
 * swaps the popup for the thank-you, and the fifth star also turns to the store. Which way that
 * goes hangs on _playReviewInfo in CC_Interface: once a request has filled it the in-app review
 * sheet opens, otherwise the store page does. A request needs some frames to be answered, so it
 * comes before the press. RatingRun supplies a small scene whose captured log shows what happened;
 * the last test walks the same path in the game's own scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "engine/ui/event_system.h"
#include "game/data_manager.h"
#include "net/remote_config_manager.h"
#include "platform/cc_interface.h"
#include "platform/cc_keep_objects.h"
#include "platform/rating_popup.h"
#include "platform/review_sheet.h"
#include "platform/simulated_store_review.h"
#include "screens/scene_widgets.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

// The store link prefix and the package id set in RatingRun, joined. Opened links are compared
// with it in full, so a change to either setting has to be made here too.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.rubout.game";

// The facade, a rating popup (panel, star row, five stars) with its thank-you
// panel, and the desktop's review sheet when asked for.
struct RatingRun {
    // The default failures let both the request and the flow succeed. Without a sheet the sheet
    // pointer stays null, so a test that asks for that must not touch it.
    explicit RatingRun(engine::BuildSettings::StoreReview failures = {}, bool withSheet = true) {
        // Remote config is static state that outlives a runtime, so it is dropped before each run
        // and again after it.
        RemoteConfigManager::forgetForNewRun();
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 1.0 / 60.0;
        o.settings.packageId = "com.rubout.game";
        o.settings.links.storeAppPage = "https://play.google.com/store/apps/details?id=";
        o.settings.storeReview = failures;
        rt = std::make_unique<engine::Runtime>(std::move(o));
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        // logHas reads the captured lines, so capture is on before the scene is built and can log
        // anything.
        rt->log.setCapture(true);
        // The desktop's review service, as the game's assembly installs it.
        review = std::make_unique<SimulatedStoreReviewService>(rt->settings());
        // Installed before loadScene, so the service is already in the world when the components
        // start.
        reviewInstalled = std::make_unique<StoreReviewInstallation>(rt->world.services(), *review);
        // Runs inside loadScene below. The pointers it stores belong to the world and are dead
        // once rt is reset.
        rt->world.setSceneBuilder([this, withSheet](engine::World& w) {
            engine::GameObject* facade = w.createObject("CC_Interface");
            facade->addComponent<CC_KeepObjects>();
            facade->addComponent<CC_Interface>();
            w.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
            thankYou = scene::uiObject(w, nullptr, "ThankYou", {0, 0, 0});
            thankYou->setActive(false);
            panel = scene::uiObject(w, nullptr, "RatingPopup", {0, 0, 0});
            engine::GameObject* row = scene::uiObject(w, panel, "Stars", {0, 0, 0});
            row->addComponent<RatingStarsGlow>();
            for (int id = 1; id <= 5; ++id) {
                // Centres the row on the third star: ids 1 to 5 stand at -248, -124, 0, 124 and
                // 248, and buttons 112 wide leave 12 between neighbours.
                engine::GameObject* o = scene::uiObject(w, row, "Star" + std::to_string(id), {(id - 3) * 124.f, 0, 0});
                auto* star = o->addComponent<RatePopUp>();
                star->ID = id;
                star->thankyouPopup = thankYou;
                scene::addButton(o, "", {112, 112}, scene::palette::sun, 1, [star] { star->StarOnclick(); });
                stars.push_back(star);
            }
            if (withSheet) {
                auto* host = w.createObject("ReviewSheet")->addComponent<ReviewSheet>();
                // Only this object is hidden and shown; the one carrying the component stays
                // active.
                host->sheet = scene::uiObject(w, nullptr, "Sheet", {0, 0, 0});
                host->sheet->setActive(false);
                sheet = host;
            }
        });
        rt->world.loadScene();
        rt->frame();
    }
    // The runtime is ended here, ahead of the other members, so that the static entries, the
    // review service and the data directory all outlive it.
    ~RatingRun() {
        reviewInstalled.reset();  // it withdraws the service from the runtime's world
        rt.reset();
        RemoteConfigManager::forgetForNewRun();
    }

    std::vector<std::string> opened() const { return openedLinks(rt->log); }
    // Compares whole lines, not parts of them, so checking that a line is absent also needs its
    // exact text.
    bool logHas(const std::string& text) const {
        const auto lines = rt->log.captured();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame();
    }
    // Two frames are enough for the simulated service to answer. After them _playReviewInfo is
    // filled, or still empty if the request was set to fail.
    void obtainReviewInfo() {
        CC_Interface::current->InitReviewAndroid();
        frames(2);
    }

    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<SimulatedStoreReviewService> review;
    std::unique_ptr<StoreReviewInstallation> reviewInstalled;
    engine::GameObject* thankYou = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<RatePopUp*> stars;
    ReviewSheet* sheet = nullptr;
};

}  // namespace

TEST(RatingPrompt, AnyStarRatesAndThanksNextFrameOnlyTheFifthAsksTheStore) {
    // The lowest star, the last one that must stay away from the store, and the one that goes
    // there. Each gets its own run, since the first press leaves the rated status set.
    for (int id : {1, 4, 5}) {
        SCOPED_TRACE(id);
        RatingRun run;
        ASSERT_FALSE(DataManager::ratedStatus());
        run.stars[id - 1]->StarOnclick();
        EXPECT_TRUE(DataManager::ratedStatus());
        // The thank-you comes on the next frame, not at once and not a second later.
        EXPECT_FALSE(run.thankYou->activeSelf());
        EXPECT_TRUE(run.panel->activeSelf());
        run.frames(1);
        EXPECT_TRUE(run.thankYou->activeSelf());
        EXPECT_FALSE(run.panel->activeSelf());
        // Gives a late link or sheet time to turn up before its absence is checked.
        run.frames(5);
        if (id == 5) {
            // Comparing with a list of one also rules out a page opened twice.
            EXPECT_EQ(run.opened(), std::vector<std::string>{kStorePage});
            EXPECT_TRUE(run.logHas("RATE IN GOOGLE PLAY"));
            EXPECT_TRUE(run.logHas("packagecom.rubout.game"));
        } else {
            EXPECT_TRUE(run.opened().empty());
            EXPECT_FALSE(run.logHas("RATE IN GOOGLE PLAY"));
        }
        EXPECT_FALSE(run.sheet->isOpen());
    }
}

// Review info lasts for one flow: the first fifth star finds it and opens the sheet, the flow
// empties it, and the second fifth star therefore takes the store page.
TEST(RatingPrompt, ReviewInfoRunsTheInAppFlowOnceThenTheStorePageAgain) {
    RatingRun run;
    run.obtainReviewInfo();
    ASSERT_TRUE(run.logHas("Init Success"));
    ASSERT_TRUE(CC_Interface::current->_playReviewInfo.has_value());

    run.stars[4]->StarOnclick();
    EXPECT_TRUE(run.logHas("PlayerReviewInfo not null"));
    EXPECT_TRUE(run.logHas("Run launcher Review Flow"));
    EXPECT_TRUE(run.sheet->isOpen());
    EXPECT_TRUE(run.opened().empty());
    run.frames(3);
    EXPECT_TRUE(run.sheet->isOpen()) << "the flow lasts until the player is done with the sheet";

    run.sheet->ChooseStars(5);
    run.sheet->Send();
    run.frames(2);
    EXPECT_FALSE(run.sheet->isOpen());
    EXPECT_TRUE(run.logHas("store review (simulated): 5 stars sent"));
    EXPECT_FALSE(run.logHas("Error Rate"));
    EXPECT_FALSE(CC_Interface::current->_playReviewInfo.has_value());

    // Without a new request the next fifth star goes to the store page.
    run.stars[4]->StarOnclick();
    run.frames(2);
    // The log covers the whole run, so a single link here also shows that the flow before it
    // opened none.
    EXPECT_EQ(run.opened(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(run.sheet->isOpen());
}

// Two endings without a review: the player declines, or there is no sheet to show. Neither counts
// as an error, and neither falls back to the store page, because the info was held when the star
// was pressed.
TEST(RatingPrompt, SheetDismissedOrAbsentEndsTheFlowWithoutError) {
    {
        RatingRun run;
        run.obtainReviewInfo();
        run.stars[4]->StarOnclick();
        run.sheet->Send();  // no star chosen yet: nothing is sent
        EXPECT_TRUE(run.sheet->isOpen());
        run.sheet->NotNow();
        run.frames(2);
        EXPECT_TRUE(run.logHas("store review (simulated): not now"));
        EXPECT_FALSE(run.logHas("Error Rate"));
        EXPECT_TRUE(run.opened().empty());
    }
    {
        // With nobody to close a sheet, the flow has to finish by itself within the two frames,
        // and it still uses up the info.
        RatingRun run({}, /*withSheet=*/false);
        run.obtainReviewInfo();
        run.stars[4]->StarOnclick();
        run.frames(2);
        EXPECT_FALSE(run.logHas("Error Rate"));
        EXPECT_TRUE(run.opened().empty());
        EXPECT_FALSE(CC_Interface::current->_playReviewInfo.has_value());
    }
}

// A request that fails leaves no info behind, so the fifth star acts as if none had been asked
// for.
TEST(RatingPrompt, FailedRequestFallsBackToTheStorePage) {
    RatingRun run({.requestError = -1, .launchError = 0});
    run.obtainReviewInfo();
    EXPECT_FALSE(run.logHas("Init Success"));
    EXPECT_FALSE(CC_Interface::current->_playReviewInfo.has_value());
    run.stars[4]->StarOnclick();
    run.frames(2);
    EXPECT_EQ(run.opened(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(run.sheet->isOpen());
}

// The way is chosen when the star is pressed, by the info alone. A flow that fails after its
// launch is logged and uses up the info, but the player is not sent to the store page instead.
TEST(RatingPrompt, FailedFlowIsLoggedAndDoesNotOpenTheStorePage) {
    RatingRun run({.requestError = 0, .launchError = -100});
    run.obtainReviewInfo();
    ASSERT_TRUE(run.logHas("Init Success"));
    run.stars[4]->StarOnclick();
    run.frames(3);
    EXPECT_TRUE(run.logHas("Run launcher Review Flow"));
    EXPECT_TRUE(run.logHas("Error Rate"));
    EXPECT_TRUE(run.opened().empty());
    EXPECT_FALSE(run.sheet->isOpen());
    EXPECT_FALSE(CC_Interface::current->_playReviewInfo.has_value());
}

TEST(RatingPrompt, StarsLightUpToTheOneUnderTheFinger) {
    RatingRun run;
    // Reads the glow from the image colour: a star counts as lit when its blue part is below one
    // half.
    auto lit = [&run] {
        std::vector<bool> on;
        for (RatePopUp* star : run.stars)
            on.push_back(star->gameObject()->getComponent<engine::ui::Image>()->color.b < 0.5f);
        return on;
    };
    run.frames(1);
    EXPECT_EQ(lit(), std::vector<bool>(5, false));
    // The pointer works in screen coordinates, so the star's world position is converted first.
    // Index 2 is the star with ID 3, hence three lit stars below.
    const engine::Vec2 third = run.rt->camera.worldToScreen(run.stars[2]->gameObject()->position());
    run.rt->pointer.pushDown(third);
    run.frames(1);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(DataManager::ratedStatus()) << "nothing is given before the finger lets go";
    run.rt->pointer.pushUp(third);
    run.frames(1);
    EXPECT_TRUE(DataManager::ratedStatus());
}

// Both error codes must be whole numbers that fit an int, and a missing launchError counts as 0,
// meaning no failure. Of the bad values, 4294967296 is 2 to the power 32: cut down to 32 bits it
// would become 0 and pass unnoticed as success.
TEST(RatingPrompt, StoreReviewFailuresAreBuildSettings) {
    auto parsed = engine::parseBuildSettings(R"({"storeReview": {"requestError": -1, "launchError": -100}})");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->settings.storeReview.requestError, -1);
    EXPECT_EQ(parsed->settings.storeReview.launchError, -100);
    EXPECT_EQ(engine::parseBuildSettings("{}")->settings.storeReview.launchError, 0);
    for (const char* bad : {R"({"storeReview": {"requestError": "x"}})", R"({"storeReview": {"launchError": 1.5}})",
                            R"({"storeReview": {"launchError": 4294967296}})", R"({"storeReview": 3})"}) {
        SCOPED_TRACE(bad);
        auto r = engine::parseBuildSettings(bad);
        EXPECT_FALSE(r);
        // The message has to name the setting, so that a bad build file can be corrected from the
        // error alone.
        EXPECT_NE(r.error().find("storeReview"), std::string::npos) << r.error();
    }
}

TEST(RatingPrompt, TheGameScreensReviewSheetIsFilledInWithTheFinger) {
    HeadlessGame game(0.25);
    game.loadShippedTranslations();
    DataManager::setCheatEnableStatus(true);  // the developer panel asks for the review info
    std::vector<LoadedLevel> levels{makePictureLevel("L1", "T1")};
    game.startGameScene(std::move(levels));
    // Both statics are set by the scene's own components, so they are null until it has come up.
    ASSERT_TRUE(game.runUntil([] { return CC_Interface::current && ReviewSheet::current; }));
    // Taps have to wait until the loading panel is gone. While no root contains one, the answer is
    // false and the wait goes on.
    ASSERT_TRUE(game.runUntil([&game] {
        for (auto* root : game.rt->world.rootObjects())
            if (auto* loading = root->findInTree("LoadingPanel")) return !loading->activeInHierarchy();
        return false;
    }));
    engine::GameObject* askForInfo = nullptr;
    for (auto* root : game.rt->world.rootObjects())
        if (!askForInfo) askForInfo = root->findInTree("ReviewInfoButton");
    game.tap(askForInfo);
    game.frames(2);
    ASSERT_TRUE(game.logContains("Init Success"));
    // Called directly instead of through a fifth star, as this test is about the sheet's own
    // controls.
    CC_Interface::current->RateInApp();
    ReviewSheet* sheet = ReviewSheet::current;
    ASSERT_TRUE(sheet->isOpen());
    EXPECT_EQ(sheet->comment->placeholder, "Say more (optional)");
    game.tap(sheet->sendButton->gameObject());
    EXPECT_TRUE(sheet->isOpen()) << "sending takes a star first";
    // Looked up below the sheet only, so that a star of the same name elsewhere in the scene is
    // not tapped.
    game.tap(sheet->sheet->findInTree("Star4"));
    EXPECT_EQ(sheet->chosenStars(), 4);
    game.tap(sheet->sendButton->gameObject());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(game.logContains("store review (simulated): 4 stars sent"));
    EXPECT_FALSE(game.logContains("Error Rate"));
}
