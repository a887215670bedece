#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loopback_tls_server.h"
#include "net/log_manager.h"
#include "net/net_manager.h"
#include "net/net_monobehavior.h"
#include "net/telemetry_records.h"
#include "records_test_support.h"
#include "transport_test_fixture.h"

using namespace nettest;

namespace {

// The full address that settingsFor stores for kPackage, key included. It is what NetManager's uri
// must hold after start-up, while logs show it without the key.
std::string logAddress(const loopback::Server& server) { return server.url("/?apikey=") + kApiKey; }

}  // namespace

TEST(TransportSend, TelemetryPostGoesToThePackagesRowWithExactBodyHeadersAndChunking) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();  // start-up
    // Checked before sending, because a record sent while uri is empty is refused and the wait
    // below would merely time out.
    ASSERT_EQ(NetManager::Instance().uri, logAddress(server));

    // The quote inside the mode name makes the JSON need escaping. The body is compared with
    // toJson(), so this proves the text is sent unchanged, not that the escaping itself is right.
    const CSLevelLog record(7, "easy", 12, "fail", "stor\"ymode");
    NetManager::Instance().Send(record);
    // The prefix "/?" picks out telemetry, as the start-up requests go to paths under "/api/".
    ASSERT_TRUE(run.runUntil([&] { return requestsTo(server, "/?").size() == 1; }));

    const auto r = requestsTo(server, "/?").front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, std::string("/?apikey=") + kApiKey);
    EXPECT_EQ(r.body, record.toJson());
    // A chunked body has no length announced in advance, so Content-Length must be absent. Expect
    // is checked as well because libcurl can add that header to a POST by itself.
    EXPECT_TRUE(r.chunked);
    EXPECT_FALSE(r.has("Content-Length"));
    EXPECT_FALSE(r.has("Expect"));
    EXPECT_FALSE(r.has("access-key"));
    EXPECT_EQ(r.values("Accept"), std::vector<std::string>{"text/json"});
    EXPECT_EQ(r.values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_LT(r.position("Accept"), r.position("Content-Type"));
}

TEST(TransportSend, SendLogsDateTypeAndJsonAsColouredWarningsThenTheResponse) {
    // Telemetry gets "stored" and the start-up notice gets "ok", so the response line awaited
    // below cannot be the notice's.
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        return r.target.rfind("/?", 0) == 0 ? reply(200, "stored") : plainAnswer(r);
    });
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    // Start-up has to be finished here, or its own log lines could land among the ones counted
    // from "before".
    run.settle();

    const CSAdLog record("", "Interstitial", "", "", "", "inter_endgame", 4);
    const int before = static_cast<int>(run.log().size());
    NetManager::Instance().Send(record);
    ASSERT_TRUE(run.runUntil([&] { return run.logHas("Response-Send: stored "); }));

    const auto lines = run.log();
    ASSERT_GE(lines.size(), static_cast<size_t>(before + 4));
    const std::string open = "warning: <color=#0092cc>";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[before + i].rfind(open, 0), 0u) << lines[before + i];
        EXPECT_TRUE(lines[before + i].ends_with("</color>")) << lines[before + i];
    }
    // The date changes from run to run, so the check is only that some text stands between the
    // colour tags.
    EXPECT_GT(lines[before].size(), open.size() + std::string("</color>").size());  // a date and time
    EXPECT_EQ(lines[before + 1], open + "CSAdLog</color>");
    EXPECT_EQ(lines[before + 2], open + record.toJson() + "</color>");
    EXPECT_GT(run.lineIndex("Response-Send: stored "), before + 2);
    // Compared as a whole line, so the space after the answer is part of the expected format.
    EXPECT_EQ(run.linesWith("Response-Send: stored ").front(), "Response-Send: stored ");
}

TEST(TransportSend, StartUpPostsTheNoticeBeforeTheQueryBothWithTheAccessKey) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    // Waits for arrival at the server; the settle after it gives the answers time to be handled
    // before the log is read.
    ASSERT_TRUE(run.runUntil([&] { return server.received().size() == 2; }));
    run.settle();

    const auto notices = requestsTo(server, "/api/user.jsp");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].method, "POST");
    EXPECT_EQ(notices[0].values("access-key"), std::vector<std::string>{kAccessKey});
    EXPECT_TRUE(notices[0].chunked);
    EXPECT_LT(notices[0].position("Accept"), notices[0].position("Content-Type"));
    EXPECT_LT(notices[0].position("Content-Type"), notices[0].position("access-key"));

    const auto queries = requestsTo(server, "/api/remote_config.jsp");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].method, "GET");
    EXPECT_EQ(queries[0].target, std::string("/api/remote_config.jsp?player_id=") + kDeviceId + "&environment=DEV");
    EXPECT_EQ(queries[0].values("access-key"), std::vector<std::string>{kAccessKey});

    // Started in this order, then side by side.
    const int notice = run.lineIndex("<color=#0092cc>CSNotifyUser</color>");
    // The order is read from the client's log and not from the server, since two requests in
    // flight together may arrive either way round. A missing query line gives -1 and fails the
    // comparison.
    const int query = run.lineIndex("_url: ");
    ASSERT_GE(notice, 0);
    EXPECT_LT(notice, query);
    EXPECT_EQ(run.linesWith("_url: ").front(),
              "_url: " + server.url("/api/remote_config.jsp?player_id=") + kDeviceId + "&environment=DEV");
}

TEST(TransportSend, RecordBeforeStartUpCarriesInitialValuesAndReachesNoServer) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();  // made, but its first frame has not run

    // The record is built at once from the values resetProcessState left behind, which is why its
    // JSON says EN, 1.0 and PC although the settings and device say otherwise.
    LogManager::LogLevel(3, LevelDifficulty::Easy, 5, PassLevelStatus::Fail, "storymode");
    const auto json = run.linesWith("\"level\":3");
    ASSERT_EQ(json.size(), 1u);
    EXPECT_TRUE(json[0].ends_with(R"("country":"EN","version":"1.0","platform":"PC"}</color>)")) << json[0];

    run.frame();
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(server.received().size(), 2u);  // only the start-up's notice and query
    EXPECT_TRUE(requestsTo(server, "/?").empty());
    // The address is printed between "warning: " and the next colon, so an empty one leaves two
    // colons with a space between them.
    EXPECT_TRUE(run.logHas("warning: : not sent: there is no address to send to"));
    // Start-up has now replaced the initial values with those of the build and device. Records
    // made from here on differ from the one above.
    EXPECT_EQ(NetManager::Instance().platform, "android");
    EXPECT_EQ(NetManager::Instance().version, "2.3.1");
    EXPECT_EQ(NetManager::Instance().country, "VN");
}

TEST(TransportSend, FirstSendWithoutATransportMakesOneThatSurvivesReloadAndStartsNextFrame) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    // The scene holds no transport, so the log call below has to create one itself.
    run.rt->world.setSceneBuilder([](engine::World& w) { w.createObject("SceneThing"); });
    run.rt->world.loadScene();

    LogManager::LogAds(AdsType::RewardedVideo, "rewardads_giftbox", 2);
    engine::GameObject* made = run.rt->world.find("NetMonobehavior");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(run.rt->world.survivesReload(made));
    EXPECT_EQ(NetMonobehavior::Instance(), made->getComponent<NetMonobehavior>());

    // The reload is requested before the new transport has had a frame, so the start-up requests
    // seen below must come from an object that outlived its scene.
    run.rt->world.requestReload();
    run.frame();
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(NetMonobehavior::Instance(), made->getComponent<NetMonobehavior>());
    // The send that made it came before the start-up, so only the start-up reached the server.
    EXPECT_EQ(requestsTo(server, "/api/user.jsp").size(), 1u);
    EXPECT_EQ(requestsTo(server, "/api/remote_config.jsp").size(), 1u);
    EXPECT_TRUE(requestsTo(server, "/?").empty());
}

TEST(TransportSend, UnknownPackageLeavesTelemetryWithoutAddressButStillStartsTheRest) {
    loopback::Server server(plainAnswer);
    engine::BuildSettings settings = settingsFor(server);
    // The endpoint table has no entry for this package, so the telemetry address stays empty. The
    // notice and the query use remoteApiHost, which does not depend on the package.
    settings.packageId = "com.not.in.table";
    NetRun run(settings);
    run.addTransport();
    run.frame();
    EXPECT_EQ(NetManager::Instance().uri, "");
    EXPECT_TRUE(run.logHas("Start Connect With: "));
    // Equality on the whole line shows that nothing follows the label when there is no address.
    EXPECT_EQ(run.linesWith("Start Connect With:").front(), "Start Connect With: ");

    LogManager::LogLevel(1, LevelDifficulty::Easy, 1, PassLevelStatus::Pass, "storymode");
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(requestsTo(server, "/api/user.jsp").size(), 1u);
    EXPECT_EQ(requestsTo(server, "/api/remote_config.jsp").size(), 1u);
    EXPECT_TRUE(requestsTo(server, "/?").empty());
    EXPECT_TRUE(run.logHas("not sent: there is no address to send to"));
}

// The record's own sends: the header flag reaches the wire, and the success
// notification runs once on any answer but never after a network failure.
TEST(TransportSend, RecordSendsToAnAddressCarryTheHeaderFlagAndNotifyOnlyOnSuccess) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        return r.target.rfind("/probe", 0) == 0 ? reply(r.target == "/probe/500" ? 500 : 200, "seen " + r.target)
                                                : plainAnswer(r);
    });
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    ASSERT_TRUE(run.settle());

    const CSUpdateAdLog record("s-1", "closed");
    std::vector<WebResponse> notified;
    // The vector is captured by reference and the notifications run during settle, so it must stay
    // alive until then.
    auto onSuccess = [&](const WebResponse& w) { notified.push_back(w); };
    const std::string dead = "http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/probe";
    record.Send(server.url("/probe/plain"), false);
    record.Send(server.url("/probe/keyed"), true);
    // This POST is answered with 500 and is expected to notify, while the next one, to a closed
    // port, must not.
    record.Send(server.url("/probe/500"), true, onSuccess);
    record.Send(dead, true, onSuccess);
    ASSERT_TRUE(run.settle());

    const auto plain = requestsTo(server, "/probe/plain");
    const auto keyed = requestsTo(server, "/probe/keyed");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_FALSE(plain[0].has("access-key"));
    EXPECT_EQ(keyed[0].values("access-key"), std::vector<std::string>{kAccessKey});
    EXPECT_EQ(keyed[0].body, record.toJson());
    EXPECT_TRUE(keyed[0].chunked);

    // One entry means that the 500 answer notified exactly once and the dead address not at all;
    // the latter shows up only as the warning checked at the end.
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].url, server.url("/probe/500"));
    EXPECT_EQ(notified[0].text, "seen /probe/500");
    EXPECT_EQ(run.linesWith("warning: " + dead + ": ").size(), 1u);
}

// Which outcomes count as delivered: a POST is delivered whatever the status
// but a redirect (which is not followed), a GET only with a success status.
TEST(TransportSend, StatusDecidesSuccessForGetButNotForPost) {
    struct Case {
        bool post;
        int status;
        bool success;
    };
    const std::vector<Case> cases = {
        {true, 200, true},
        {true, 404, true},
        {true, 500, true},
        {false, 200, true},
        {false, 404, false},
        {false, 500, false},
        {true, 301, false},
        {true, 302, false},
        {true, 307, false},
        {true, 308, false},
        {false, 301, false},
        {false, 302, false},
        {false, 303, false},
        {false, 307, false},
        // The edges of each range, where a comparison one off would show.
        {true, 299, true},
        {true, 399, false},
        {true, 400, true},
        {true, 499, true},
        {true, 599, true},
        {false, 299, true},
        {false, 399, false},
        {false, 400, false},
        {false, 499, false},
        {false, 599, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.post ? "POST " : "GET ") + std::to_string(c.status));
        loopback::Server server([&](const loopback::ReceivedRequest& r) {
            return r.target == "/probe" ? reply(c.status, "page " + std::to_string(c.status)) : plainAnswer(r);
        });
        NetRun run(settingsFor(server));
        NetMonobehavior* transport = run.addTransport();
        run.frame();
        run.settle();

        std::vector<WebResponse> ok, failed;
        auto onOk = [&](const WebResponse& w) { ok.push_back(w); };
        auto onFail = [&](const WebResponse& w) { failed.push_back(w); };
        const std::string url = server.url("/probe");
        transport->startRoutine(c.post ? transport->IESend(url, "{}", false, onOk, onFail)
                                       : transport->IEGet(url, onOk, onFail));
        ASSERT_TRUE(run.settle());

        const std::string page = "page " + std::to_string(c.status);
        ASSERT_EQ(ok.size() + failed.size(), 1u);
        const WebResponse& w = c.success ? ok.at(0) : failed.at(0);
        EXPECT_EQ(w.url, url);
        EXPECT_EQ(w.text, page);
        EXPECT_EQ(w.status, c.status);
        const std::string responseLine = (c.post ? "Response-Send: " : "Response-Get: ") + page + " ";
        if (c.success) {
            EXPECT_TRUE(run.logHas(responseLine));
            EXPECT_FALSE(run.logHas("warning: " + url));
        } else {
            EXPECT_FALSE(run.logHas(responseLine));
            EXPECT_EQ(run.linesWith("warning: " + url + ": ").size(), 1u);
            EXPECT_EQ(w.error, "HTTP status " + std::to_string(c.status));
        }
    }
}

TEST(TransportSend, NetworkFailureNotifiesAndWarnsWithAddressAndError) {
    const int port = loopback::closedPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/nothing";
    for (bool post : {true, false}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        loopback::Server server(plainAnswer);
        NetRun run(settingsFor(server));
        NetMonobehavior* transport = run.addTransport();
        run.frame();
        run.settle();

        // The start-up answers have already written lines of this kind, so the test compares the
        // count before and after instead of expecting none.
        const auto responsesBefore = run.linesWith("Response-").size();
        int ok = 0;
        std::vector<WebResponse> failed;
        auto onOk = [&](const WebResponse&) { ++ok; };
        auto onFail = [&](const WebResponse& w) { failed.push_back(w); };
        transport->startRoutine(post ? transport->IESend(url, "{}", true, onOk, onFail)
                                     : transport->IEGet(url, onOk, onFail));
        ASSERT_TRUE(run.settle());

        EXPECT_EQ(ok, 0);
        ASSERT_EQ(failed.size(), 1u);
        // No HTTP answer exists here, so the text is empty and the status 0; the error text alone
        // tells what happened. A refused status differs, as it keeps its page and code.
        EXPECT_EQ(failed[0].text, "");
        EXPECT_EQ(failed[0].status, 0);
        EXPECT_FALSE(failed[0].error.empty());
        EXPECT_EQ(run.linesWith("warning: " + url + ": " + failed[0].error).size(), 1u);
        EXPECT_EQ(run.linesWith("Response-").size(), responsesBefore);
    }
}

TEST(TransportSend, ServerWithACertificateNobodyVouchesForIsAFailure) {
    loopback::SelfSignedTlsServer tls;
    loopback::Server server(plainAnswer);
    engine::BuildSettings settings = settingsFor(server);
    // Only telemetry goes to the TLS server. Start-up still talks to the plain loopback server, so
    // the failure is confined to the record.
    settings.loggingEndpoints[kPackage] = tls.url() + "?apikey=" + kApiKey;
    NetRun run(settings);
    run.addTransport();
    run.frame();
    LogManager::LogLevel(5, LevelDifficulty::Easy, 2, PassLevelStatus::Fail, "storymode");
    ASSERT_TRUE(run.settle());
    // The connection must break off during the handshake, before the request with its key could be
    // sent.
    EXPECT_FALSE(tls.handshakeCompleted());
    EXPECT_EQ(run.linesWith("warning: " + tls.url() + "?apikey=: ").size(), 1u);
}

TEST(TransportSend, NotificationsRunInALaterFrameNotInsideTheSend) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    run.frame();
    run.settle();

    // Refused at once (no address) and answered fast: both report later.
    int calls = 0;
    // One counter serves success and failure alike, because the point is when a notification runs
    // and not which one.
    auto count = [&](const WebResponse&) { ++calls; };
    transport->startRoutine(transport->IESend("", "{}", false, count, count));
    transport->startRoutine(transport->IEGet(server.url("/fast"), count, count));
    // Not even the send refused for its empty address may call back from inside startRoutine.
    // Callers can therefore finish their own set-up before a notification reaches them.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(calls, 2);
}

TEST(TransportSend, AddressesThatAreNotWebAddressesReachNoServer) {
    loopback::Server server(plainAnswer);
    engine::BuildSettings settings = settingsFor(server);
    settings.remoteApiHost = "127.0.0.1:" + std::to_string(server.port());  // no scheme
    // A well-formed address with a scheme the transport does not accept, pointing at the live
    // server so that a request sent anyway would be noticed.
    settings.loggingEndpoints[kPackage] = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/?apikey=" + kApiKey;
    NetRun run(settings);
    run.addTransport();
    run.frame();
    LogManager::LogLevel(2, LevelDifficulty::Easy, 3, PassLevelStatus::Pass, "storymode");
    ASSERT_TRUE(run.settle());
    EXPECT_TRUE(server.received().empty());
    // Three refusals: the start-up notice and query, which share the host without a scheme, and
    // the level record with its ftp address.
    EXPECT_EQ(run.linesWith("not sent: the address is not an http or https address").size(), 3u);
}

TEST(TransportSend, AnswerOverTheSizeCapIsAFailure) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        // One byte above the cap is the smallest answer that must fail. The status is 200, so the
        // size alone decides, even for the POST.
        return r.target == "/big" ? reply(200, std::string(NetMonobehavior::kMaxResponseBytes + 1, 'x'))
                                  : plainAnswer(r);
    });
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    run.frame();
    run.settle();

    int ok = 0, failed = 0;
    transport->startRoutine(transport->IEGet(
        server.url("/big"), [&](const WebResponse&) { ++ok; }, [&](const WebResponse&) { ++failed; }));
    transport->startRoutine(transport->IESend(
        server.url("/big"), "{}", false, [&](const WebResponse&) { ++ok; }, [&](const WebResponse&) { ++failed; }));
    ASSERT_TRUE(run.settle());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(run.linesWith("larger than").size(), 2u);
}

TEST(TransportSend, ErrorWhilePreparingASendIsLoggedAndTheRecordDropped) {
    LogCapture capture;  // no engine runs: the transport cannot be found or made
    // There is no NetRun here to reset the process-wide values, so the test does it itself and is
    // independent of the tests before it.
    resetProcessState();
    NetManager::Instance().Send(CSLevelLog(1, "easy", 0, "pass", "storymode"));
    const auto lines = capture.lines();
    // A single line means that the usual date, type and JSON lines were not written, and that Send
    // kept the exception from reaching its caller.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<color=#0092cc>Send --- Exception: no engine running to hold NetMonobehavior</color>");
}

TEST(TransportSend, ErrorRaisedByANotificationEndsTheHandlingAndIsLogged) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        return r.target == "/x" ? reply(200, "probe answer") : plainAnswer(r);
    });
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    run.frame();
    run.settle();

    // The exception is thrown out of a notification, which runs in the transport's own routine
    // during a later frame.
    auto broken = [](const WebResponse&) { throw std::runtime_error("receiver broke"); };
    transport->startRoutine(transport->IESend(server.url("/x"), "{}", false, broken, nullptr));
    ASSERT_TRUE(run.settle());
    EXPECT_TRUE(run.logHas("error: receiver broke"));
    // The missing line shows the order inside the transport: the success notification runs first
    // and the response is logged after it, so a throw skips the logging.
    EXPECT_FALSE(run.logHas("Response-Send: probe answer "));

    // The transport goes on.
    transport->startRoutine(transport->IESend(server.url("/x"), "{}", false, nullptr, nullptr));
    ASSERT_TRUE(run.settle());
    // The first attempt left no such line, so this one belongs to the second send. It also shows
    // that both notifications may be null.
    EXPECT_TRUE(run.logHas("Response-Send: probe answer "));
}
