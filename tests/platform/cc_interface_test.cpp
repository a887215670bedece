#include "platform/cc_interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "game/data_manager.h"
#include "game/remote_config_in_force.h"
#include "net/net_manager.h"
#include "net/remote_config_manager.h"
#include "platform/cc_keep_objects.h"
#include "platform/open_link_policy.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

// The store page is only a prefix that ends in "id="; the package id has to be appended to make a
// complete link, and the first test expects exactly that joined form.
engine::BuildSettings linkSettings() {
    engine::BuildSettings s;
    s.packageId = "com.rubout.game";
    s.links.storeAppPage = "https://play.google.com/store/apps/details?id=";
    s.links.storeDeveloperPage = "https://play.google.com/store/apps/dev?id=5700313618786177705";
    s.links.communityDeepLink = "fb://group/412345678901234";
    s.links.communityWebPage = "https://www.facebook.com/groups/412345678901234";
    return s;
}

// A headless run with the facade on a kept object, as the game scene makes it.
struct FacadeRun {
    explicit FacadeRun(engine::BuildSettings settings = linkSettings()) {
        RemoteConfigManager::forgetForNewRun();
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 1.0 / 60.0;
        o.settings = std::move(settings);
        rt = std::make_unique<engine::Runtime>(std::move(o));
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        rt->log.setCapture(true);
        rt->world.setSceneBuilder([](engine::World& w) {
            engine::GameObject* o = w.createObject("CC_Interface");
            o->addComponent<CC_KeepObjects>();
            o->addComponent<CC_Interface>();
        });
        rt->world.loadScene();
    }
    ~FacadeRun() {
        rt.reset();
        RemoteConfigManager::forgetForNewRun();
    }

    std::vector<std::string> opened() const { return openedLinks(rt->log); }
    bool logHas(const std::string& text) const {
        for (const auto& line : rt->log.captured())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace

TEST(CcInterface, LinkActionsOpenTheConfiguredLinks) {
    FacadeRun run;
    run.rt->frame();
    CC_Interface* facade = CC_Interface::current;
    ASSERT_NE(facade, nullptr);

    facade->OpenUpdate();
    facade->OpenMoreGame();
    facade->JoinGroup();
    facade->OnOpenGamePush();  // no promoted link: nothing
    facade->linkPush = "https://promo.example/game?ref=rubout";
    facade->OnOpenGamePush();

    // Order counts in this comparison. The five links come from OpenUpdate and OpenMoreGame with
    // one each, JoinGroup with two (the deep link, then the web page), and the second
    // OnOpenGamePush with one.
    EXPECT_EQ(run.opened(), (std::vector<std::string>{
                                "https://play.google.com/store/apps/details?id=com.rubout.game",
                                "https://play.google.com/store/apps/dev?id=5700313618786177705",
                                "fb://group/412345678901234",
                                "https://www.facebook.com/groups/412345678901234",
                                "https://promo.example/game?ref=rubout",
                            }));
}

TEST(CcInterface, LinksOutsideTheAllowedSchemesAreRefusedAndLogged) {
    engine::BuildSettings settings = linkSettings();
    settings.links.storeAppPage = "market://details?id=";
    struct Case {
        std::string link;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.org/", true},
        {"HTTP://example.org/", true},
        {"market://details?id=com.other", true},  // named by the settings
        {"FB://group/1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},
        {"-e evil", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nx", false},
        {"no scheme at all", false},
    };
    FacadeRun run(settings);
    run.rt->frame();
    CC_Interface* facade = CC_Interface::current;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        run.rt->log.clearCaptured();
        facade->linkPush = c.link;
        facade->OnOpenGamePush();
        EXPECT_EQ(run.opened().size(), c.opened ? 1u : 0u);
        // An empty promoted link means none: nothing is opened or refused.
        if (!c.opened && !c.link.empty()) {
            EXPECT_TRUE(run.logHas("open-link: refused"));
        }
    }
    // A refused link reaches the log without its control characters.
    run.rt->log.clearCaptured();
    facade->linkPush = "https://a/\r\nforged line";
    facade->OnOpenGamePush();
    for (const auto& line : run.rt->log.captured()) EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_TRUE(run.logHas("https://a/\\r\\nforged line"));
}

TEST(CcInterface, PolicyAllowsTheSchemesTheSettingsName) {
    engine::BuildSettings settings = linkSettings();
    settings.links.storeAppPage = "market://details?id=";
    // An empty setting must add no scheme. The expected list still begins with http, which none of
    // these settings uses, so the web schemes do not depend on them.
    settings.links.communityWebPage = "";
    const OpenLinkPolicy policy = OpenLinkPolicy::fromSettings(settings);
    EXPECT_EQ(policy.schemes(), (std::vector<std::string>{"http", "https", "market", "fb"}));
    // The scheme comes back in lower case. One that starts with a digit, or has nothing before the
    // colon, gives an empty string.
    EXPECT_EQ(schemeOf("Market://x"), "market");
    EXPECT_EQ(schemeOf("1http://x"), "");
    EXPECT_EQ(schemeOf("://x"), "");
}

TEST(CcInterface, EmptyLinkSettingIsRefusedNotOpened) {
    engine::BuildSettings settings = linkSettings();
    settings.links.communityDeepLink = "";
    FacadeRun run(settings);
    run.rt->frame();
    // The two links are handled independently: the empty deep link is refused with a reason, and
    // the web page opens all the same.
    CC_Interface::current->JoinGroup();
    EXPECT_EQ(run.opened(), std::vector<std::string>{"https://www.facebook.com/groups/412345678901234"});
    EXPECT_TRUE(run.logHas("open-link: refused \"\": the link is empty"));
}

TEST(CcInterface, ReloadKeepsTheFirstFacadeAndRemovesTheNewcomerAtOnce) {
    FacadeRun run;
    run.rt->frame();
    CC_Interface* first = CC_Interface::current;
    ASSERT_NE(first, nullptr);

    run.rt->world.requestReload();
    run.rt->frame();  // the reload builds the scene again, with a second facade
    EXPECT_EQ(CC_Interface::current, first);
    // Counted right after the reload frame, leaving no further frame in which a delayed removal
    // could finish.
    int facades = 0;
    for (auto* root : run.rt->world.rootObjects())
        if (root->getComponent<CC_Interface>()) ++facades;
    EXPECT_EQ(facades, 1);
    EXPECT_TRUE(run.rt->world.survivesReload(first->gameObject()));

    // Only the live facade answers a fresh configuration; the removed one left no subscription behind.
    auto next = std::make_shared<RemoteConfigData>();
    next->data.Push_levelStartShow = 11;
    // Storing a configuration does not hand it to the facade; raising the callback does. The last
    // check compares addresses, so dataRemote must point into this very object and not at an equal
    // copy.
    RemoteConfigManager::setConfig(next);
    NetManager::OnCallback.raise();
    EXPECT_EQ(first->dataRemote.get(), &next->data);
}

TEST(CcInterface, FacadeTakesTheConfigurationAtItsFirstFrame) {
    FacadeRun run;
    EXPECT_EQ(CC_Interface::current->dataRemote, nullptr);
    run.rt->frame();
    ASSERT_NE(CC_Interface::current->dataRemote, nullptr);
    EXPECT_EQ(CC_Interface::current->dataRemote.get(), &RemoteConfigManager::Config()->data);
}

TEST(CcInterface, RemovedFacadeStopsListeningForConfigurations) {
    FacadeRun run;
    run.rt->frame();
    // The removal takes effect within the call, so no frame is needed before the checks. A
    // subscription left behind would call into a destroyed component.
    run.rt->world.destroyImmediate(CC_Interface::current->gameObject());
    EXPECT_EQ(CC_Interface::current, nullptr);
    EXPECT_TRUE(NetManager::OnCallback.empty());
}

// The game screen and the progress store read the configuration through the live facade only:
// fresh before its first frame and after its removal, never the newcomer's of a reload.
TEST(CcInterface, TheGameReadsTheConfigurationOfTheLiveFacadeOnly) {
    auto stored = std::make_shared<RemoteConfigData>();
    stored->data.Rate_indexShow = 4;
    FacadeRun run;
    // Set after the run is built, because the FacadeRun constructor clears the manager and would
    // discard it.
    RemoteConfigManager::setConfig(stored);
    EXPECT_EQ(remoteConfigInForce().Rate_indexShow, 0) << "before the facade's first frame";
    EXPECT_EQ(DataManager::CountMatchShowAds(), 0);

    run.rt->frame();
    CC_Interface* first = CC_Interface::current;
    EXPECT_EQ(&remoteConfigInForce(), &stored->data);
    EXPECT_EQ(DataManager::CountMatchShowAds(), 4) << "the countdown starts from the configuration in force";

    auto fresher = std::make_shared<RemoteConfigData>();
    fresher->data.Rate_indexShow = 6;
    // The callback is not raised here, so only the newcomer of the reload could bring in the value
    // 6. The configuration in force must stay the one with 4, and after the removal below it falls
    // back to 0 and not to 6.
    RemoteConfigManager::setConfig(fresher);
    run.rt->world.requestReload();
    run.rt->frame();  // the newcomer removes itself; the first facade keeps its configuration
    ASSERT_EQ(CC_Interface::current, first);
    EXPECT_EQ(&remoteConfigInForce(), &stored->data);

    run.rt->world.destroyImmediate(CC_Interface::current->gameObject());
    EXPECT_EQ(remoteConfigInForce().Rate_indexShow, 0) << "the removed facade's configuration is not read";
}

TEST(CcInterface, PauseIsLoggedAndResumeIsNot) {
    FacadeRun run;
    run.rt->frame();
    // Starting the run may log lines of its own, so the count is taken relative to this point.
    const auto before = run.rt->log.captured().size();
    run.rt->world.sendApplicationPause(true);
    ASSERT_EQ(run.rt->log.captured().size(), before + 1);
    EXPECT_EQ(run.rt->log.captured().back(), "pause");
    run.rt->world.sendApplicationPause(false);
    EXPECT_EQ(run.rt->log.captured().size(), before + 1);
}
