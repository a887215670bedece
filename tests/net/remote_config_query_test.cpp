/*
 * Runs the remote configuration query against a loopback server and checks what an answer does to
 * the configuration in force, its stored text, the log and the listeners. A test sets up a NetRun,
 * adds the transport, runs a frame and lets the traffic settle before it compares. The rule behind
 * the cases is all or nothing: an accepted answer replaces the whole configuration, and a refused
 * one leaves the old one as it was. The last test calls OnData directly, without the transport.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "game/data_manager.h"
#include "net/cs_remote_config.h"
#include "net/net_manager.h"
#include "net/remote_config_manager.h"
#include "platform/cc_interface.h"
#include "transport_test_fixture.h"

using namespace nettest;

namespace {

constexpr const char* kQuery = "/api/remote_config.jsp";

// A configuration the game already had, so that a change (or none) shows.
RemoteConfigData previousConfig() {
    // The numbers differ from the default of 0, so a replaced configuration, a kept one and a
    // mixture of both can be told apart.
    RemoteConfigData c;
    c.code = "0";
    c.msg = "earlier";
    c.data.Push_indexShow = 9;
    c.data.Rate_levelStartShow = 6;
    c.data.Push_Adr_nameGame = "Old Game";
    return c;
}

std::string storedText(NetRun& run) { return run.rt->prefs().getString(RemoteConfigManager::REMOTE_CONFIG_KEY, ""); }

// Counts fresh configurations for the length of a test.
class FreshCount {
public:
    // The handler holds this object's address, so it must be unsubscribed before the object dies.
    // Copying is disabled because a copy would unsubscribe the same id a second time while the
    // handler went on counting in the first object.
    FreshCount() : id_(NetManager::OnCallback.subscribe([this] { ++count; })) {}
    ~FreshCount() { NetManager::OnCallback.unsubscribe(id_); }
    FreshCount(const FreshCount&) = delete;
    FreshCount& operator=(const FreshCount&) = delete;
    int count = 0;

private:
    // Declared after count so that count is already 0 when the constructor subscribes; members are
    // initialised in order of declaration.
    engine::Notification::Id id_;
};

}  // namespace

TEST(RemoteConfigQuery, AddressCarriesDeviceAndEnvironmentAndTheKeyOnlyWhenGiven) {
    struct Case {
        Evironment environment;
        std::string key;
        std::string address;
    };
    const std::vector<Case> cases = {
        {Evironment::DEV, "", "https://api.example/api/remote_config.jsp?player_id=ID-1&environment=DEV"},
        {Evironment::RELEASED, "", "https://api.example/api/remote_config.jsp?player_id=ID-1&environment=RELEASED"},
        {Evironment::RELEASED, "k 1&x",
         "https://api.example/api/remote_config.jsp?player_id=ID-1&key=k 1&x&environment=RELEASED"},
    };
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    // Set after the transport exists, since the address is built from its current fields. Nothing
    // is sent to this host: the test just compares strings.
    transport->remoteApiHost = "https://api.example";
    for (const Case& c : cases) {
        transport->eviroment = c.environment;
        EXPECT_EQ(transport->remoteConfigAddress(c.key, "ID-1"), c.address);
    }
}

// Every way an answer can go, starting from a configuration already in force.
TEST(RemoteConfigQuery, EachKindOfAnswerChangesTheConfigurationAsItShould) {
    struct Case {
        std::string name;
        int status;  // 0: nobody listens
        std::string body;
        bool installed;      // a fresh configuration replaced the old one
        std::string logged;  // a line that must be in the log ("" for none)
        bool responseLine;   // "Response-Get: " is written
        bool readAttempted;  // "---------------callback true" is written
    };
    // Several bodies contain the word "data" on purpose. At 500 and 302 it shows that the status
    // alone refuses the answer. At 200 a body without those letters is not read at all, while "no
    // data today" gets through on its message and installs default values. The cut-off JSON is
    // read but fails, so it has the callback line and no "Response-Get: " line.
    const std::vector<Case> cases = {
        {"error status", 500, "data gone", false, "failed remote callback: data gone", false, false},
        {"a redirect", 302, "data moved", false, "failed remote callback: data moved", false, false},
        {"no network", 0, "", false, "failed remote callback: ", false, false},
        {"empty answer", 200, "", false, "", true, false},
        {"no letters d-a-t-a", 200, R"({"code":"0","msg":"ok"})", false, "", true, false},
        {"not JSON", 200, R"({"data": {"Rate_indexShow": 4)", false, "error: remote config could not be read as JSON",
         false, true},
        {"JSON without data member", 200, R"({"code":"1","msg":"no data today"})", true, "", true, true},
        {"partial data", 200, R"({"code":"0","msg":"ok","data":{"Rate_indexShow":4,"Extra":1}})", true, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int closed = loopback::closedPort();
        loopback::Server server([&](const loopback::ReceivedRequest& r) {
            // Matches the start of the target, because the query parameters follow the path; other
            // requests get the plain answer.
            return r.target.rfind(kQuery, 0) == 0 ? reply(c.status, c.body) : plainAnswer(r);
        });
        engine::BuildSettings settings = settingsFor(server);
        // The server keeps running in this case, but the query goes to a port where nobody
        // listens, so it fails without any status.
        if (c.status == 0) settings.remoteApiHost = "http://127.0.0.1:" + std::to_string(closed);
        NetRun run(settings);
        RemoteConfigManager::setConfig(std::make_shared<RemoteConfigData>(previousConfig()));
        // Taken after setConfig, so whatever that call stores belongs to the starting point and is
        // not mistaken for an effect of the answer. The counter below starts here for the same
        // reason.
        const std::string storedBefore = storedText(run);
        FreshCount fresh;

        run.addTransport();
        run.frame();
        ASSERT_TRUE(run.settle());

        const RemoteConfigData& now = *RemoteConfigManager::Config();
        if (c.installed) {
            EXPECT_EQ(fresh.count, 1);
            // It was 9 before. Fields absent from the answer fall back to their defaults instead
            // of keeping old values.
            EXPECT_EQ(now.data.Push_indexShow, 0);  // not carried over from before
            EXPECT_EQ(now.data.Push_Adr_nameGame, std::nullopt);
            EXPECT_EQ(now.data.Rate_indexShow, c.name == "partial data" ? 4 : 0);
            EXPECT_EQ(storedText(run), now.toJson());
        } else {
            EXPECT_EQ(fresh.count, 0);
            EXPECT_EQ(now, previousConfig());
            EXPECT_EQ(storedText(run), storedBefore);
        }
        EXPECT_EQ(run.logHas("---------------callback true"), c.readAttempted);
        if (!c.logged.empty()) {
            EXPECT_TRUE(run.logHas(c.logged));
        }
        EXPECT_EQ(run.logHas("Response-Get: "), c.responseLine);
        // The redirect logs its failed callback but is not expected to give this warning, as 302
        // is below 400. Where the warning is due it must come exactly once.
        if (c.status == 0 || c.status >= 400) {
            EXPECT_EQ(run.linesWith("warning: " + settings.remoteApiHost + kQuery).size(), 1u);
        }
    }
}

TEST(RemoteConfigQuery, FreshAnswerIsSeenAtOnceThroughTheFacadeAndTheCountdownDefaults) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        return r.target.rfind(kQuery, 0) == 0
                   ? reply(200, R"({"code":"0","msg":"","data":{"Rate_indexShow":3,"Push_indexShow":5}})")
                   : plainAnswer(r);
    });
    NetRun run(settingsFor(server));
    run.rt->world.createObject("CC_Interface")->addComponent<CC_Interface>();
    EXPECT_EQ(CC_Interface::current->dataRemote, nullptr);  // none before the first frame
    run.addTransport();
    run.frame();
    ASSERT_NE(CC_Interface::current->dataRemote, nullptr);
    // Nothing is stored for the countdown yet, so it reads as the configured default, still 0.
    // This read must not fix the value, or the 3 expected after the answer could not appear.
    EXPECT_EQ(DataManager::CountMatchShowAds(), 0);

    ASSERT_TRUE(run.settle());
    // Compares addresses, not contents: the facade has to point into the configuration in force,
    // so a copy with equal values would fail.
    EXPECT_EQ(CC_Interface::current->dataRemote.get(), &RemoteConfigManager::Config()->data);
    EXPECT_EQ(CC_Interface::current->dataRemote->Rate_indexShow, 3);
    EXPECT_EQ(DataManager::CountMatchShowAds(), 3);
    EXPECT_EQ(DataManager::CountMatchShowPush(), 5);
}

TEST(RemoteConfigQuery, UnreadableAnswerFailsInOnDataAndLeavesEverything) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    RemoteConfigManager::setConfig(std::make_shared<RemoteConfigData>(previousConfig()));
    CSRemoteConfig record;
    // The text contains the letters "data" but is no JSON, so the failure comes from the reading
    // itself and is returned as an error with a message.
    const engine::Result<void> unread = record.OnData("data: not json");
    EXPECT_FALSE(unread);
    EXPECT_NE(unread.error().find("remote config could not be read as JSON"), std::string::npos) << unread.error();
    EXPECT_EQ(*RemoteConfigManager::Config(), previousConfig());
    // The record must not be left half filled after a failed read; it still equals a default
    // configuration.
    EXPECT_EQ(record.remoteConfigData, RemoteConfigData{});

    // The same record accepts a good answer after the failure, and what it read also becomes the
    // configuration in force.
    EXPECT_TRUE(record.OnData(R"({"data":{"Push_Adr_linkGame":"market://details?id=x"}})"));
    EXPECT_EQ(record.remoteConfigData.data.Push_Adr_linkGame, "market://details?id=x");
    EXPECT_EQ(*RemoteConfigManager::Config(), record.remoteConfigData);
}
