// The gear's panel and the more-games popup: every outside link a player can reach.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/platform/build_settings.h"
#include "engine/runtime/runtime.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "support/game_fixture.h"

namespace {

// Invented links, so that a test can tell exactly which one was opened. The store page ends in an
// open id to which the package id is added; the other links are complete. An empty promotedLink
// stands for a build that names none.
engine::BuildSettings linkSettings(const std::string& promotedLink) {
    engine::BuildSettings s;
    s.packageId = "com.rubout.game";
    s.links.storeAppPage = "https://play.google.com/store/apps/details?id=";
    s.links.storeDeveloperPage = "https://play.google.com/store/apps/dev?id=7301648299218542663";
    s.links.communityDeepLink = "fb://group/2718281828459045";
    s.links.communityWebPage = "https://www.facebook.com/groups/2718281828459045";
    s.links.promotedLink = promotedLink;
    return s;
}

// A started game with two small levels, past its loading panel and ready for taps.
struct LinkGame {
    explicit LinkGame(const std::string& promotedLink = "") : game(0.25, "", linkSettings(promotedLink)) {
        std::vector<LoadedLevel> levels;
        for (int i = 1; i <= 2; ++i)
            levels.push_back(makePictureLevel("L" + std::to_string(i), "T" + std::to_string(i)));
        game.startGameScene(std::move(levels));
        game.frame();
        // The panel must exist and be hidden. Without the check for null, a panel that has not
        // been created yet would count as finished loading.
        EXPECT_TRUE(game.runUntil([&] {
            engine::GameObject* loading = named("LoadingPanel");
            return LevelManager::instance && loading && !loading->activeInHierarchy();
        }));
    }
    // Returns the first match in the order of the root objects, or null. Inactive objects are
    // found too, which the wait for the hidden loading panel relies on.
    engine::GameObject* named(const std::string& name) {
        for (auto* root : game.rt->world.rootObjects())
            if (engine::GameObject* o = root->findInTree(name)) return o;
        return nullptr;
    }
    // False for a missing object as well as for a hidden one. An object whose parent is hidden
    // also counts as not shown.
    bool shown(const std::string& name) {
        engine::GameObject* o = named(name);
        return o && o->activeInHierarchy();
    }
    HeadlessGame game;
};

TEST(SettingsPanel, TheGearOffersTheMakersGamesTheCommunityAndTheStorePage) {
    struct Case {
        const char* button;
        // The links in the order they are opened. The community button gives two, the link into
        // the app and then the web page.
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"MoreGamesButton", {"https://play.google.com/store/apps/dev?id=7301648299218542663"}},
        {"CommunityButton", {"fb://group/2718281828459045", "https://www.facebook.com/groups/2718281828459045"}},
        {"UpdateButton", {"https://play.google.com/store/apps/details?id=com.rubout.game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new game for each button, so the log holds only the links of this case.
        LinkGame g;
        EXPECT_FALSE(g.shown("SettingsPanel"));
        g.game.tap(g.named("SettingsButton"));
        ASSERT_TRUE(g.shown("SettingsPanel"));
        g.game.frames(4);  // grown into place
        g.game.tap(g.named(c.button));
        // The full list is compared, so a link opened twice or an extra one fails as well.
        EXPECT_EQ(openedLinks(g.game.rt->log), c.links);
        // The panel stays for the next link until its cross closes it.
        EXPECT_TRUE(g.shown("SettingsPanel"));
        // Looked up inside the panel, because other screens such as the gallery have a CloseButton
        // of their own.
        g.game.tap(g.named("SettingsPanel")->findInTree("CloseButton"));
        EXPECT_FALSE(g.shown("SettingsPanel"));
    }
}

// Runs once without and once with a promoted link. The popup is switched on directly through
// UIManager's field, so the test does not depend on how the game comes to open it.
TEST(SettingsPanel, ThePromotedLinkSitsOnTheMoreGamesPopupOnlyWhenTheBuildNamesOne) {
    const std::string promoted = "https://play.google.com/store/apps/collection/cluster?gsr=rubout";
    for (const std::string& link : {std::string(), promoted}) {
        SCOPED_TRACE(link.empty() ? "no promoted link" : "a promoted link");
        LinkGame g(link);
        UIManager* ui = g.game.rt->world.findComponent<UIManager>();
        ASSERT_TRUE(ui && ui->moregamesPopUp);
        ui->moregamesPopUp->setActive(true);
        g.game.frames(4);
        engine::GameObject* push = ui->moregamesPopUp->findInTree("PushButton");
        if (link.empty()) {
            // The search also finds inactive objects, so null means that the button is absent from
            // the popup and not merely hidden.
            EXPECT_EQ(push, nullptr);
            continue;
        }
        ASSERT_NE(push, nullptr);
        g.game.tap(push);
        EXPECT_EQ(openedLinks(g.game.rt->log), std::vector<std::string>{promoted});
    }
}

// What a player reaches from the shipped build: the game's and the maker's own pages, in
// the forms the store and the community's app take, not placeholders.
TEST(SettingsPanel, TheShippedLinksNameOurOwnPages) {
    // Reads the real settings from the source tree and not the invented ones above, so a bad edit
    // of that file fails here.
    auto loaded = engine::loadBuildSettings(std::string(RUBOUT_SOURCE_DIR) + "/config/settings.json");
    ASSERT_TRUE(loaded) << loaded.error();
    const engine::BuildSettings& s = loaded->settings;
    // Each link is paired with the form it must have from end to end, since regex_match accepts no
    // text left over. The package id needs at least two parts joined by a dot: a single word would
    // fail.
    const std::pair<std::string, std::regex> forms[] = {
        {s.links.storeAppPage + s.packageId,
         std::regex(R"(https://play\.google\.com/store/apps/details\?id=[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+)")},
        {s.links.storeDeveloperPage, std::regex(R"(https://play\.google\.com/store/apps/dev\?id=[0-9]{10,20})")},
        {s.links.communityDeepLink, std::regex(R"(fb://group/[0-9]{6,20})")},
        {s.links.communityWebPage, std::regex(R"(https://www\.facebook\.com/groups/[0-9]{6,20})")},
    };
    for (const auto& [link, form] : forms) EXPECT_TRUE(std::regex_match(link, form)) << link;
    // Cuts both links at their last slash and compares the rest. Links ending in group/123456 and
    // groups/123456 both give /123456.
    EXPECT_EQ(s.links.communityDeepLink.substr(s.links.communityDeepLink.rfind('/')),
              s.links.communityWebPage.substr(s.links.communityWebPage.rfind('/')))
        << "the deep link and the web page are the same group";
}

}  // namespace
