/*
 * Checks what the game serves when no fresh answer can come: defaults on a first run, the last
 * stored answer after a restart, and defaults again when the stored text cannot be used.
 * RemoteConfigManager::Config loads from the preferences on first use and then keeps the record in
 * memory, while setConfig replaces that record and writes it out immediately. Most runs use a
 * refused connection, so a value seen there comes from the store or the defaults. The last test
 * shows when the facade moves to a replaced record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/preference_store.h"
#include "game/data_manager.h"
#include "net/remote_config_manager.h"
#include "platform/cc_interface.h"
#include "support/temp_dir.h"
#include "transport_test_fixture.h"

using namespace nettest;

namespace {

// Compared as exact text, so member order and spacing count. Texts that were never sent are
// written as "" and not left out, which is why they come back as empty strings after a restart.
constexpr const char* kDefaultsJson =
    R"({"code":"","msg":"","data":{"Ads_IndexShowAds":0,"Ads_LevelStartAds":0,"Ads_TimeAutoShow":0,)"
    R"("Push_Adr_isOpenShow":false,"Push_Adr_linkGame":"","Push_Adr_linkIcon":"","Push_Adr_nameGame":"",)"
    R"("Push_Ios_isOpenShow":false,"Push_Ios_linkGame":"","Push_Ios_linkIcon":"","Push_Ios_nameGame":"",)"
    R"("Push_indexShow":0,"Push_levelStartShow":0,"Rate_indexShow":0,"Rate_levelStartShow":0,)"
    R"("Version_Adr":0,"Version_Ios":0}})";

// Nobody answers: the connection is refused at once, as without a network.
engine::BuildSettings offlineSettings() {
    engine::BuildSettings s;
    s.remoteApiHost = "http://127.0.0.1:" + std::to_string(loopback::closedPort());
    s.accessKey = kAccessKey;
    return s;
}

}  // namespace

TEST(RemoteConfigStore, FirstRunWithoutNetworkStoresAndServesTheDefaults) {
    NetRun run(offlineSettings());
    run.rt->world.createObject("CC_Interface")->addComponent<CC_Interface>();
    run.addTransport();
    run.frame();
    ASSERT_TRUE(run.settle());

    EXPECT_EQ(*RemoteConfigManager::Config(), RemoteConfigData{});
    // The fallback "absent" tells a missing entry from a stored one.
    EXPECT_EQ(run.rt->prefs().getString(RemoteConfigManager::REMOTE_CONFIG_KEY, "absent"), kDefaultsJson);
    EXPECT_EQ(DataManager::CountMatchShowAds(), 0);
    EXPECT_EQ(DataManager::CountMatchShowPush(), 0);
    EXPECT_TRUE(run.logHas("failed remote callback: "));
}

TEST(RemoteConfigStore, RestartWithoutNetworkKeepsTheLastAnswerWithEmptyTextsForUnsentOnes) {
    // Declared outside the inner block so that both runs use the same data directory and the
    // second finds what the first stored.
    TempDir dir;
    {
        loopback::Server server([](const loopback::ReceivedRequest& r) {
            return r.target.rfind("/api/remote_config.jsp", 0) == 0
                       ? reply(200, R"({"code":"0","msg":"ok","data":{"Push_indexShow":2,)"
                                    R"("Push_Adr_linkGame":"market://details?id=com.other"}})")
                       : plainAnswer(r);
        });
        NetRun first(settingsFor(server), testDevice(), dir.str());
        first.addTransport();
        first.frame();
        ASSERT_TRUE(first.settle());
        EXPECT_EQ(RemoteConfigManager::Config()->data.Push_indexShow, 2);
        // In the run that received the answer, an unsent text is still no value at all; compare
        // the second run below.
        EXPECT_EQ(RemoteConfigManager::Config()->data.Push_Adr_nameGame, std::nullopt);
    }
    // Starts only after the first run and its server are destroyed, as a real restart would, and
    // has nobody to ask.
    NetRun second(offlineSettings(), testDevice(), dir.str());
    second.rt->world.createObject("CC_Interface")->addComponent<CC_Interface>();
    second.addTransport();
    second.frame();
    ASSERT_TRUE(second.settle());

    const DataRemote& data = *CC_Interface::current->dataRemote;
    EXPECT_EQ(data.Push_indexShow, 2);
    EXPECT_EQ(data.Push_Adr_linkGame, "market://details?id=com.other");
    EXPECT_EQ(data.Push_Adr_nameGame, std::optional<std::string>(""));  // a text now, though empty
    EXPECT_EQ(RemoteConfigManager::Config()->msg, "ok");
    EXPECT_EQ(DataManager::CountMatchShowPush(), 2);
}

TEST(RemoteConfigStore, UnreadableStoredCopyIsKeptAsideAndReplacedByDefaults) {
    // Three ways to be unusable: broken JSON, valid JSON that is an array where an object is
    // needed, and an empty text.
    for (const std::string& bad : {std::string("{not json"), std::string("[1,2]"), std::string("")}) {
        SCOPED_TRACE(bad);
        NetRun run(offlineSettings());
        // Must come before the first call to Config, which is what reads the store; later changes
        // to the store go unnoticed.
        run.rt->prefs().setString(RemoteConfigManager::REMOTE_CONFIG_KEY, bad);

        // This call does the loading, keeps the bad text aside and writes the defaults, so no
        // transport or frame is needed.
        EXPECT_EQ(*RemoteConfigManager::Config(), RemoteConfigData{});
        EXPECT_EQ(run.rt->prefs().getString(RemoteConfigManager::REMOTE_CONFIG_KEY, ""), kDefaultsJson);
        // For the empty bad text the fallback matters: "" here means that a copy was kept,
        // "absent" that none was.
        EXPECT_EQ(run.rt->prefs().getString(RemoteConfigManager::UNREADABLE_COPY_KEY, "absent"), bad);
        EXPECT_TRUE(run.logHas("stored remote config under \"sc_remote_config\" is unusable"));
    }
}

TEST(RemoteConfigStore, LaterGetsDoNotReadTheStoreAgainAndSetsWriteAtOnce) {
    NetRun run(offlineSettings());
    auto first = RemoteConfigManager::Config();
    // Changed behind the manager's back after the first load; the 8 must not show up below.
    run.rt->prefs().setString(RemoteConfigManager::REMOTE_CONFIG_KEY, R"({"data":{"Rate_indexShow":8}})");
    // Compares pointers, so the second call hands out the very same record.
    EXPECT_EQ(RemoteConfigManager::Config(), first);
    EXPECT_EQ(RemoteConfigManager::Config()->data.Rate_indexShow, 0);

    auto next = std::make_shared<RemoteConfigData>();
    next->data.Rate_levelStartShow = 12;
    RemoteConfigManager::setConfig(next);
    // The manager keeps the given record itself, not a copy, so a caller that changes it
    // afterwards changes the one in force.
    EXPECT_EQ(RemoteConfigManager::Config(), next);
    EXPECT_NE(run.rt->prefs().getString(RemoteConfigManager::REMOTE_CONFIG_KEY, "").find("\"Rate_levelStartShow\":12"),
              std::string::npos);
}

// The facade holds a share of the record, so a record replaced without the
// notification (any writer of Config) stays readable until the facade looks again.
TEST(RemoteConfigStore, FacadeKeepsReadingItsRecordUntilItPicksUpTheNewOne) {
    NetRun run(offlineSettings());
    run.rt->world.createObject("CC_Interface")->addComponent<CC_Interface>();
    run.frame();
    // A second share, kept by the test to see what becomes of the old record after the facade lets
    // go of it.
    std::shared_ptr<DataRemote> held = CC_Interface::current->dataRemote;
    ASSERT_NE(held, nullptr);

    auto next = std::make_shared<RemoteConfigData>();
    next->data.Rate_indexShow = 7;
    RemoteConfigManager::setConfig(next);
    // Still 0 and not 7: setConfig by itself does not tell the facade.
    EXPECT_EQ(CC_Interface::current->dataRemote->Rate_indexShow, 0);

    // Raising the notification by hand makes the facade look again. It moves to the new record,
    // and the held one keeps its 0 because it was replaced, not overwritten.
    NetManager::OnCallback.raise();
    EXPECT_EQ(CC_Interface::current->dataRemote->Rate_indexShow, 7);
    EXPECT_EQ(held->Rate_indexShow, 0);
}
