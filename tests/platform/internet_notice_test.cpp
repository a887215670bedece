/*
 * Plays the shipped game headless and checks the notice shown while the device is offline: it
 * follows the reachability answer, keeps presses from what lies beneath it, and runs one check at
 * a time from its OK button. The tests supply the reachability answer themselves, and a frame must
 * run before a change shows. Taps go through the pointer, so the choice of the object that
 * receives a press is tested as well.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "platform/internet_popup.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// The shipped game screen with the device's reachability under the test's control.
struct ConnectivityNoticeTest : ::testing::Test {
    HeadlessGame game;
    bool online = true;
    UIManager* screen = nullptr;
    GameObject* notice = nullptr;
    InternetPopup* popup = nullptr;

    void SetUp() override {
        // Installed before the game starts, so startup already gets the test's answer. The lambda
        // reads the flag on each call, so assigning online is enough to change it.
        game.rt->networkReachable = [this] { return online; };
        game.startShippedGame();
        // A child under the level manager is taken as the sign that the game screen is ready; an
        // early tap would meet the loading screen.
        ASSERT_TRUE(game.runUntil(
            [] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; }));
        screen = game.rt->world.findComponent<UIManager>();
        ASSERT_TRUE(screen);
        notice = screen->internetPopUp.get();
        ASSERT_TRUE(notice);
        popup = notice->getComponent<InternetPopup>();
        ASSERT_TRUE(popup);
    }
    // Press and release get a frame each, so that input handling sees both. The tap goes to
    // whatever lies on top at the object's position, which need not be the object itself.
    void tapOn(GameObject* o) {
        engine::Vec2 at = game.rt->camera.worldToScreen(o->position());
        game.rt->pointer.pushDown(at);
        game.frame();
        game.rt->pointer.pushUp(at);
        game.frame();
    }
    GameObject* okButton() { return notice->findInTree("OkButton"); }
    bool checking() const { return popup->loadNetIcon->activeSelf() && !popup->noNetIcon->activeSelf(); }
};

TEST_F(ConnectivityNoticeTest, TheNoticeFollowsReachabilityFrameByFrameAndCoversTheGame) {
    EXPECT_FALSE(notice->activeInHierarchy());
    online = false;
    game.frame();
    EXPECT_TRUE(notice->activeInHierarchy()) << "shown from the first offline frame";
    EXPECT_FALSE(checking());

    // The notice lies over the game: a press on the restart button under it does nothing.
    int loads = game.rt->world.sceneLoads();
    tapOn(game.rt->world.find("RestartButton"));
    // A restart would show up as one more scene load, and these frames give it time to happen.
    game.frames(2);
    EXPECT_EQ(game.rt->world.sceneLoads(), loads);

    online = true;
    game.frame();
    EXPECT_FALSE(notice->activeInHierarchy());
    // Without the notice the same press restarts.
    tapOn(game.rt->world.find("RestartButton"));
    game.frames(2);
    EXPECT_EQ(game.rt->world.sceneLoads(), loads + 1);
}

TEST_F(ConnectivityNoticeTest, OkRunsOneCheckAndANoticeHiddenMidCheckComesBackIdle) {
    online = false;
    game.frame();
    ASSERT_TRUE(okButton());
    tapOn(okButton());
    EXPECT_TRUE(checking());
    tapOn(okButton());  // ignored while checking
    game.frames(60);    // one second in
    EXPECT_TRUE(checking());
    online = true;  // the connection returns in the middle of the check
    game.frame();
    EXPECT_FALSE(notice->activeInHierarchy());
    // 300 frames are five seconds, longer than the three-second check, so its time has run out
    // while the notice is hidden.
    game.frames(300);
    online = false;
    game.frame();
    ASSERT_TRUE(notice->activeInHierarchy());
    EXPECT_FALSE(checking()) << "shown again idle, with a button that works";
    tapOn(okButton());
    EXPECT_TRUE(checking());
    // Three seconds are 180 frames; one more takes the check past its end.
    game.frames(181);
    EXPECT_FALSE(checking());
}

TEST(ConnectivityNoticeAtStart, CoversTheLoadingScreenAndItsButtonWorks) {
    HeadlessGame game;
    game.rt->networkReachable = [] { return false; };
    game.startShippedGame();
    // Kept to two frames so that the loading panel is still up.
    game.frames(2);
    GameObject* loading = game.rt->world.find("LoadingPanel");
    ASSERT_TRUE(loading) << "still on the loading screen";
    auto* screen = game.rt->world.findComponent<UIManager>();
    ASSERT_TRUE(screen);
    GameObject* notice = screen->internetPopUp.get();
    ASSERT_TRUE(notice && notice->activeInHierarchy());

    // What the player sees and presses at the OK button is the OK button, not the loading panel.
    GameObject* ok = notice->findInTree("OkButton");
    ASSERT_TRUE(ok);
    const engine::Vec2 at = game.rt->camera.worldToScreen(ok->position());
    auto hits = engine::ui::EventSystem::current->raycastAll(at);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front()->gameObject(), ok) << "covered by " << hits.front()->gameObject()->name();
    game.rt->pointer.pushDown(at);
    game.frame();
    game.rt->pointer.pushUp(at);
    game.frame();
    auto* popup = notice->getComponent<InternetPopup>();
    EXPECT_TRUE(popup->loadNetIcon->activeSelf());
}

}  // namespace
