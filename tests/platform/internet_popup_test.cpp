#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "platform/internet_popup.h"
#include "support/temp_dir.h"

namespace {

using engine::GameObject;

struct InternetPopupTest : ::testing::Test {
    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
    GameObject* notice = nullptr;
    GameObject* noNet = nullptr;
    GameObject* loading = nullptr;
    InternetPopup* popup = nullptr;

    void SetUp() override {
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 0.05;  // 20 frames a second: 3 seconds are 60 frames
        rt = std::make_unique<engine::Runtime>(o);
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        notice = rt->world.createObject("InternetPopup");
        noNet = rt->world.createObject("NoNetIcon", notice);
        loading = rt->world.createObject("LoadNetIcon", notice);
        loading->setActive(false);
        popup = notice->addComponent<InternetPopup>();
        popup->noNetIcon = noNet;
        popup->loadNetIcon = loading;
        rt->frame();
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / 0.05 + 0.5); i < n; ++i) rt->frame();
    }
    bool checking() const { return loading->activeSelf() && !noNet->activeSelf(); }
    bool idle() const { return !loading->activeSelf() && noNet->activeSelf(); }
};

TEST_F(InternetPopupTest, OkShowsTheWaitingIndicatorForThreeSecondsAndPressesMeanwhileAreIgnored) {
    ASSERT_TRUE(idle());
    popup->OkInternetPopupOnclick();
    EXPECT_TRUE(checking());
    seconds(1);
    popup->OkInternetPopupOnclick();
    seconds(1);
    popup->OkInternetPopupOnclick();
    EXPECT_TRUE(checking());
    // 20 + 20 + 18 frames make 58 of the 60; the next 3 reach 61, just past the end.
    seconds(0.9);
    EXPECT_TRUE(checking()) << "still inside the three seconds of the first press";
    seconds(0.15);
    EXPECT_TRUE(idle()) << "one check only: the later presses did not extend it";
    seconds(3);
    EXPECT_TRUE(idle());
    // The button works again once idle.
    popup->OkInternetPopupOnclick();
    EXPECT_TRUE(checking());
}

TEST_F(InternetPopupTest, ANoticeHiddenDuringACheckIsIdleAndUsableWhenShownAgain) {
    popup->OkInternetPopupOnclick();
    seconds(1);
    notice->setActive(false);  // the connection came back mid-check
    // Longer than the check itself, so a waiting icon seen afterwards would be left over from
    // before the hiding.
    seconds(5);
    notice->setActive(true);  // and went away again
    EXPECT_TRUE(idle());
    popup->OkInternetPopupOnclick();
    EXPECT_TRUE(checking());
    seconds(3.05);
    EXPECT_TRUE(idle());
}

}  // namespace
