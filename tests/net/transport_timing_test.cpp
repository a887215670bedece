/*
 * Measures how requests relate to game time and real time, using loopback servers that answer late
 * or not at all. Frames advance the game clock by a fixed 1/60 second and normally run as fast as
 * they can, but they are held to real time while a request is in flight. The tests therefore
 * settle the start-up traffic first and then take the clock just before starting the one request
 * they measure. The limits have some slack because game time moves in whole frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <curl/curl.h>

#include "net/net_monobehavior.h"
#include "transport_test_fixture.h"

using namespace nettest;
using namespace std::chrono_literals;

namespace {

// A request that gets this reply can end only through the transport's own time limit.
loopback::Reply silence() {
    loopback::Reply r;
    r.neverAnswer = true;
    return r;
}

}  // namespace

// The shipped bound, on game time, with frames running throughout.
TEST(TransportTiming, ServerThatNeverAnswersIsAbandonedAfterFiveSecondsOfGameTime) {
    loopback::Server server(
        [](const loopback::ReceivedRequest& r) { return r.target == "/silent" ? silence() : plainAnswer(r); });
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    // Pins the default, as the limits further down are worked out from 5000 ms.
    EXPECT_EQ(transport->timeoutMs, 5000);
    run.frame();
    run.settle();

    bool failed = false;
    double failedAt = 0;
    const double sentAt = run.rt->clock.time();
    // At 60 frames a second, 4.95 seconds come to about 297 frames. Far fewer would mean that the
    // loop had stood still during the wait.
    const auto framesBefore = run.rt->clock.frameCount();
    transport->startRoutine(transport->IESend(server.url("/silent"), "{}", false, nullptr, [&](const WebResponse&) {
        failed = true;
        failedAt = run.rt->clock.time();
    }));
    // The real-time limit is raised to 8 seconds because frames keep to real time while the
    // request is out. The default of 4 seconds would give up before the transport does.
    ASSERT_TRUE(run.runUntil([&] { return failed; }, 8000ms));

    const double waited = failedAt - sentAt;
    // The window allows about 3 frames early and 36 frames late, which leaves room for a busy
    // machine.
    EXPECT_GE(waited, 4.95);
    EXPECT_LE(waited, 5.6);
    // Every frame of those seconds ran: nothing stood still waiting for the server.
    EXPECT_GE(run.rt->clock.frameCount() - framesBefore, static_cast<uint64_t>(4.95 * 60));
    EXPECT_EQ(run.linesWith("warning: " + server.url("/silent") + ": ").size(), 1u);
}

TEST(TransportTiming, ShorterBoundAppliesToGetsToo) {
    loopback::Server server(
        [](const loopback::ReceivedRequest& r) { return r.target == "/silent" ? silence() : plainAnswer(r); });
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    // Changes the limit on this instance only; other transports keep the default.
    transport->timeoutMs = 300;
    run.frame();
    run.settle();

    int failed = 0;
    const double sentAt = run.rt->clock.time();
    double failedAt = 0;
    transport->startRoutine(transport->IEGet(server.url("/silent"), nullptr, [&](const WebResponse&) {
        ++failed;
        failedAt = run.rt->clock.time();
    }));
    ASSERT_TRUE(run.runUntil([&] { return failed == 1; }, 3000ms));
    EXPECT_GE(failedAt - sentAt, 0.29);
    EXPECT_LE(failedAt - sentAt, 0.8);
}

// Fixed-step frames are far faster than real ones; while a request is out
// they keep to real time, so a near server's answer lands early in game time.
TEST(TransportTiming, AnswerOfANearServerArrivesAtTheGameTimeItTookInRealTime) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        if (r.target != "/slowish") return plainAnswer(r);
        loopback::Reply late = reply(200, "late");
        late.delay = 250ms;
        return late;
    });
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    run.frame();
    run.settle();

    // Negative means not answered yet, as zero could be a valid clock reading.
    double answeredAt = -1;
    const double sentAt = run.rt->clock.time();
    const auto realStart = std::chrono::steady_clock::now();
    transport->startRoutine(transport->IEGet(
        server.url("/slowish"), [&](const WebResponse&) { answeredAt = run.rt->clock.time(); }, nullptr));
    ASSERT_TRUE(run.runUntil([&] { return answeredAt >= 0; }, 3000ms));
    const double realWaited = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

    const double gameWaited = answeredAt - sentAt;
    // The lower limit is the server's delay less one frame, about 0.233 seconds. The upper one is
    // the real time measured plus one frame, so game time may not run ahead of the wait by more
    // than that.
    EXPECT_GE(gameWaited, 0.25 - 1.0 / 60);
    EXPECT_LE(gameWaited, realWaited + 1.0 / 60);
}

TEST(TransportTiming, WithoutRequestsInFlightFixedStepFramesDoNotWait) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    ASSERT_TRUE(run.settle());
    const auto start = std::chrono::steady_clock::now();
    // 600 steps of 1/60 second make the ten seconds. Holding them to real time would take five
    // times the two seconds allowed below.
    run.frames(600);  // ten seconds of game time
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(TransportTiming, ExitWaitsForRequestsInFlightUntilTheyFinish) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        if (r.target != "/record") return plainAnswer(r);
        loopback::Reply late = reply(200, "kept");
        late.delay = 300ms;
        return late;
    });
    NetRun run(settingsFor(server));
    NetMonobehavior* transport = run.addTransport();
    run.frame();
    run.settle();

    transport->startRoutine(transport->IESend(server.url("/record"), "{\"level\":1}", false, nullptr, nullptr));
    // The request counts as in flight straight after startRoutine, before any frame, so leaving at
    // this moment cannot overlook it.
    ASSERT_GT(run.rt->requestsInFlight(), 0u);
    // The test runs no frames of its own here, so this call must see the request through. Its 6
    // second limit is well above the 300 ms delay, and true means that nothing was left over.
    EXPECT_TRUE(run.rt->finishRequestsInFlight(6s));
    EXPECT_EQ(run.rt->requestsInFlight(), 0u);
    EXPECT_EQ(requestsTo(server, "/record").size(), 1u);
    EXPECT_TRUE(run.logHas("exit: waiting for 1 request(s) in flight"));
}

// Name look-ups run beside the transfers, so one slow resolver holds up nothing else.
TEST(TransportTiming, LinkedLibcurlResolvesNamesAsynchronously) {
    // This asks the library the program actually runs with, whose features may differ from those
    // suggested by the headers it was built against.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->features & CURL_VERSION_ASYNCHDNS, 0);
}
