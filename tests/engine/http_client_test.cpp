/*
 * Plays HttpClient against servers on the loopback interface and checks both what a request
 * reports and what the server saw. The usual path is to build a spec with get or post, start it,
 * poll until it is done and only then read status, body and error. A received HTTP status counts
 * as an answer even when it is an error status, while a failure of the exchange reads as a network
 * error with status 0 and a text. The lambda given to a server decides its replies, and the
 * server's records of requests and connections show what was really sent.
 */
#include "engine/http/http_client.h"

#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/http_answer_cases.h"
#include "engine/loopback_http_server.h"
#include "engine/loopback_tls_server.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpRequestSpec;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Polls like a frame loop would; returns how many polls it took, or -1 when
// the request did not finish in time.
int pollUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = 3000ms) {
    // The steady clock keeps the limit right even if the system time is changed during a run.
    auto deadline = Clock::now() + limit;
    int polls = 0;
    while (!request.isDone()) {
        if (Clock::now() > deadline) return -1;
        // Each poll sleeps for at least a millisecond, so the count is also a rough measure of the
        // time left to the caller. A request that is already done gives 0, which is why callers
        // check for 0 or more.
        ++polls;
        std::this_thread::sleep_for(1ms);
    }
    return polls;
}

// Whatever is not set here keeps the spec's defaults, the time-out and the size cap among them;
// tests that depend on those set them afterwards.
HttpRequestSpec get(std::string url) {
    HttpRequestSpec spec;
    spec.method = HttpRequestSpec::Method::Get;
    spec.url = std::move(url);
    return spec;
}

// Chunked framing is the default, so a test that wants a Content-Length has to pass false. The
// headers are a plain list that a test may extend or replace before it starts the request.
HttpRequestSpec post(std::string url, std::string body, bool chunked = true) {
    HttpRequestSpec spec;
    spec.method = HttpRequestSpec::Method::Post;
    spec.url = std::move(url);
    spec.body = std::move(body);
    spec.chunkedUpload = chunked;
    spec.headers = {{"Accept", "text/json"}, {"Content-Type", "application/json"}};
    return spec;
}

loopback::Reply answer(int status, std::string body) {
    loopback::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Such a request can only end from the client's side, by its time-out or by cancelling.
loopback::Reply silence() {
    loopback::Reply reply;
    reply.neverAnswer = true;
    return reply;
}

}  // namespace

TEST(HttpClient, GetReturnsBodyAndStatusAndSendsHeaders) {
    // Echoing the target lets the body prove that path and query reached the server unaltered.
    loopback::Server server([](const loopback::ReceivedRequest& r) { return answer(200, "got " + r.target); });
    HttpClient client;
    HttpRequestSpec spec = get(server.url("/api/remote_config.jsp?player_id=p1&environment=RELEASED"));
    spec.headers = {{"access-key", "0f8fad5b-d9cb-469f-a165-70867728950e"}};

    auto request = client.start(spec);
    ASSERT_GE(pollUntilDone(*request), 0);

    EXPECT_FALSE(request->networkError());
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), "got /api/remote_config.jsp?player_id=p1&environment=RELEASED");
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->url(), spec.url);
    auto received = server.received();
    // Fatal, because the checks below read the first record.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].values("access-key"), std::vector<std::string>{"0f8fad5b-d9cb-469f-a165-70867728950e"});
    EXPECT_EQ(received[0].body, "");
}

TEST(HttpClient, PostBodyArrivesIntactInTheRequestedFraming) {
    // Longer than curl's upload buffer so that the chunked body spans several chunks.
    std::string large;
    while (large.size() < 100000) large += "{\"title\":\"Ünïcødé ✓\",\"n\":" + std::to_string(large.size()) + "}";
    struct Case {
        const char* name;
        std::string body;
        bool chunked;
    };
    // Every piece of the large body carries its own offset, so lost or swapped chunks would show.
    // The accented letters take more than one byte each, so a length counted in characters would
    // be wrong.
    const Case cases[] = {
        {"large chunked", large, true},
        {"empty chunked", "", true},
        {"large with length", large, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::Server server([](const loopback::ReceivedRequest&) { return answer(200, "ok"); });
        HttpClient client;
        auto request = client.start(post(server.url("/log"), c.body, c.chunked));
        ASSERT_GE(pollUntilDone(*request), 0);
        EXPECT_EQ(request->status(), 200);
        EXPECT_EQ(request->body(), "ok");

        auto received = server.received();
        ASSERT_EQ(received.size(), 1u);
        const auto& got = received[0];
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.chunked, c.chunked);
        // The two framings exclude each other: a chunked body must not announce a length, and a
        // body sent with a length must.
        EXPECT_EQ(got.has("Content-Length"), !c.chunked);
        // curl adds "Expect: 100-continue" to larger uploads by itself and then waits for the
        // server's go-ahead, so the client has to suppress it.
        EXPECT_FALSE(got.has("Expect"));
    }
}

TEST(HttpClient, APostThatTheServerReadAndDroppedIsNeverSentAgain) {
    // The first answer offers to keep the connection; the server then reads the next
    // request and drops the connection without answering, as one that timed the idle
    // connection out. On a kept connection curl would send that request again, and
    // the server would count the record twice.
    HttpClient client;
    for (bool chunked : {true, false}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        std::atomic<int> seen{0};
        loopback::Server server([&](const loopback::ReceivedRequest&) {
            // The count runs across connections. Request 1 is answered with an offer to keep the
            // connection and request 2 is dropped; a resend would be number 3, get a plain 200 and
            // make the second post look successful.
            int n = ++seen;
            loopback::Reply reply = answer(200, "ok" + std::to_string(n));
            if (n == 1) reply.keepAlive = true;
            if (n == 2) reply.dropConnection = true;
            return reply;
        });
        auto first = client.start(post(server.url("/log"), "{\"n\":1}", chunked));
        // The first exchange must be over before the second begins, or there would be no idle
        // connection that could be used again.
        ASSERT_GE(pollUntilDone(*first), 0);
        EXPECT_EQ(first->status(), 200);
        std::string body(20000, 'x');
        auto second = client.start(post(server.url("/log"), body, chunked));
        ASSERT_GE(pollUntilDone(*second), 0);
        EXPECT_TRUE(second->networkError()) << "a failed send is reported, not retried";
        auto received = server.received();
        // A third record would be the resend. The second one holding the full 20000 bytes shows
        // that the server had read the post before it dropped the connection.
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[1].body, body);
    }
}

TEST(HttpClient, HeadersKeepTheirOrderAndReplaceCurlDefaults) {
    loopback::Server server([](const loopback::ReceivedRequest&) { return answer(200, ""); });
    HttpClient client;
    HttpRequestSpec spec = post(server.url("/api/user.jsp"), "{}");
    spec.headers = {{"Accept", "text/json"},
                    {"Content-Type", "application/json"},
                    {"access-key", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                    {"X-Empty", ""},
                    {"X-Last", "z"}};
    auto request = client.start(spec);
    ASSERT_GE(pollUntilDone(*request), 0);
    ASSERT_EQ(request->status(), 200);

    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const auto& got = received[0];
    // Exactly ours: curl must not add its own "Accept: */*" or form content type.
    EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"text/json"});
    EXPECT_EQ(got.values("Content-Type"), std::vector<std::string>{"application/json"});
    // curl takes a header line with nothing after the colon as an order to remove that header, so
    // an empty value needs its special form to be sent at all.
    EXPECT_EQ(got.values("X-Empty"), std::vector<std::string>{""});
    EXPECT_EQ(got.values("Transfer-Encoding"), std::vector<std::string>{"chunked"});
    // Starting at -1 lets the first header stand at position 0. Positions need only rise, so
    // headers that curl adds itself, such as Host, may stand in between.
    int previous = -1;
    for (const auto& [name, value] : spec.headers) {
        int at = got.position(name);
        EXPECT_GT(at, previous) << name << " is out of order";
        previous = at;
    }
}

TEST(HttpClient, ErrorStatusesAreAnswersNotNetworkErrors) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        if (r.target == "/missing") return answer(404, "no such page");
        if (r.target.rfind("/status/", 0) == 0) {
            // Eight characters are the length of "/status/", so "/status/399" leaves "399".
            const int status = std::stoi(r.target.substr(8));
            return answer(status, "status " + std::to_string(status));
        }
        if (r.target == "/moved") {
            loopback::Reply reply = answer(302, "moved");
            // The target of the redirect is on this same server, so a client that followed it
            // would leave a request for /elsewhere in the records, which the last loop of the test
            // looks for.
            reply.headers = {{"Location", "/elsewhere"}};
            return reply;
        }
        return answer(500, "server broke");
    });
    struct Case {
        HttpRequestSpec spec;
        long status;
        const char* body;
    };
    // The table can only be built once the server runs, since the addresses contain its port.
    const Case cases[] = {
        {get(server.url("/broken")), 500, "server broke"},
        {post(server.url("/broken"), "{}"), 500, "server broke"},
        {get(server.url("/missing")), 404, "no such page"},
        // Redirects are not followed: they would carry our headers to another host.
        {post(server.url("/moved"), "{}"), 302, "moved"},
        // Every status at the edges of its range comes back as it was sent.
        {get(server.url("/status/399")), 399, "status 399"},
        {get(server.url("/status/400")), 400, "status 400"},
        {get(server.url("/status/499")), 499, "status 499"},
        {get(server.url("/status/500")), 500, "status 500"},
        {post(server.url("/status/599"), "{}"), 599, "status 599"},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.url);
        auto request = client.start(c.spec);
        ASSERT_GE(pollUntilDone(*request), 0);
        EXPECT_FALSE(request->networkError());
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->body(), c.body);
        EXPECT_EQ(request->error(), "");
    }
    for (const auto& received : server.received()) EXPECT_NE(received.target, "/elsewhere");
}

TEST(HttpClient, SilentServerIsAbandonedAtTheTimeoutWithoutBlockingTheCaller) {
    loopback::Server server([](const loopback::ReceivedRequest&) { return silence(); });
    HttpClient client;
    HttpRequestSpec spec = post(server.url("/log"), "{}");
    spec.timeoutMs = 300;

    // Taken before the start so that time spent inside start counts as well.
    auto started = Clock::now();
    auto request = client.start(spec);
    // Fails if start itself waited for the answer; the poll count below checks the same from the
    // other side.
    EXPECT_FALSE(request->isDone());
    int polls = pollUntilDone(*request);
    auto elapsed = Clock::now() - started;

    ASSERT_GE(polls, 0) << "the time-out did not end the request";
    // About 300 one-millisecond polls fit in the wait; a blocking start would leave none.
    EXPECT_GT(polls, 100);
    // Leaves 50 ms of slack below the time-out of 300 for timers that fire slightly early.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_TRUE(request->networkError());
    EXPECT_EQ(request->status(), 0);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    // The server did get the post, so it was the missing answer that ran out of time and not the
    // connection. One record also means the time-out caused no second try.
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(HttpClient, RefusedConnectionIsANetworkError) {
    HttpClient client;
    auto request = client.start(get("http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/"));
    ASSERT_GE(pollUntilDone(*request), 0);
    EXPECT_TRUE(request->networkError());
    EXPECT_EQ(request->status(), 0);
    // The wording is left open here; it is enough that the failure explains itself.
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->body(), "");
}

TEST(HttpClient, UntrustedCertificateIsRefused) {
    loopback::SelfSignedTlsServer server;
    HttpClient client;
    HttpRequestSpec spec = get(server.url());
    // Shorter than the 3000 ms that pollUntilDone allows, so a stalled handshake would end as a
    // request error with a text to read instead of as a bare -1.
    spec.timeoutMs = 2000;
    auto request = client.start(spec);
    ASSERT_GE(pollUntilDone(*request), 0);
    EXPECT_TRUE(request->networkError());
    EXPECT_EQ(request->body(), "");
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    // The refusal has to come during the handshake. Were it completed first, the request and its
    // headers could already be on their way to a server that nobody vouches for.
    EXPECT_FALSE(server.handshakeCompleted());
}

TEST(HttpClient, AnswerOverTheSizeCapFails) {
    struct Case {
        const char* name;
        std::size_t cap;
        std::size_t size;
        bool announceLength;
        bool fits;
    };
    // The cap is inclusive: 1024 bytes fit and 1025 do not. An announced length can be judged from
    // the headers, while an unknown one has to be caught by counting the bytes as they come. The
    // last case sends 1048577 bytes against the spec's own default, so it must grow if that
    // default is ever raised.
    const Case cases[] = {
        {"exactly the cap", 1024, 1024, true, true},
        {"one over, length announced", 1024, 1025, true, false},
        {"one over, length unknown", 1024, 1025, false, false},
        {"default cap, length unknown", HttpRequestSpec{}.maxResponseBytes, (1u << 20) + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing by reference works because the server lives inside the loop body and is gone
        // before c moves on.
        loopback::Server server([&c](const loopback::ReceivedRequest&) {
            loopback::Reply reply = answer(200, std::string(c.size, 'x'));
            reply.announceLength = c.announceLength;
            return reply;
        });
        HttpClient client;
        HttpRequestSpec spec = get(server.url("/big"));
        spec.maxResponseBytes = c.cap;
        auto request = client.start(spec);
        ASSERT_GE(pollUntilDone(*request), 0);
        EXPECT_EQ(request->networkError(), !c.fits);
        if (c.fits) {
            EXPECT_EQ(request->status(), 200);
            EXPECT_EQ(request->body().size(), c.size);
        } else {
            // The server's 200 is not passed on, so a caller that looks only at the status cannot
            // take a cut answer for a whole one.
            EXPECT_EQ(request->status(), 0);
            EXPECT_NE(request->error().find("larger than " + std::to_string(c.cap)), std::string::npos)
                << request->error();
        }
    }
}

TEST(HttpClient, RefusedAddressesAndHeadersNeverReachAServer) {
    loopback::Server server([](const loopback::ReceivedRequest&) { return answer(200, "served"); });
    HttpRequestSpec injectedHeader = post(server.url("/log"), "{}");
    // Sent as it stands, the line break would end this header and make the rest of the value a
    // header of its own.
    injectedHeader.headers.emplace_back("X-Note", "a\r\nX-Injected: 1");
    HttpRequestSpec badHeaderName = post(server.url("/log"), "{}");
    badHeaderName.headers.emplace_back("Bad Name", "v");
    // A colon in the name would let the caller choose the header's value.
    HttpRequestSpec colonInName = post(server.url("/log"), "{}");
    colonInName.headers.emplace_back("X-Smuggled: evil", "v");
    // Where a case has a port, it is that of the running server, so an attempt to connect would be
    // counted even if the exchange failed afterwards. The line break in one address would do to
    // the request line what it does to a header.
    const HttpRequestSpec cases[] = {
        get("file:///etc/passwd"),
        get(""),
        get("not a url"),
        get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/"),
        get("gopher://127.0.0.1:" + std::to_string(server.port()) + "/"),
        get(server.url("/log") + "\r\nX-Injected: 1"),
        injectedHeader,
        badHeaderName,
        colonInName,
    };
    HttpClient client;
    for (const HttpRequestSpec& spec : cases) {
        SCOPED_TRACE(spec.url);
        auto request = client.start(spec);
        ASSERT_GE(pollUntilDone(*request), 0);
        EXPECT_TRUE(request->networkError());
        EXPECT_EQ(request->status(), 0);
        EXPECT_EQ(request->body(), "");
        EXPECT_FALSE(request->error().empty());
    }
    // One server serves the whole table, so a single zero at the end covers every case.
    EXPECT_EQ(server.connectionsAccepted(), 0u);
}

TEST(HttpClient, RequestsInFlightCompleteIndependently) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        loopback::Reply reply = answer(200, "reply for " + r.target);
        if (r.target == "/slow") reply.delay = 800ms;
        return reply;
    });
    HttpClient client;
    // The slow request goes first, so a client that worked through its requests one by one would
    // hold up all the quick ones.
    auto slow = client.start(get(server.url("/slow")));
    std::vector<std::shared_ptr<HttpRequest>> quick;
    for (int i = 0; i < 30; ++i) quick.push_back(client.start(get(server.url("/q" + std::to_string(i)))));
    EXPECT_EQ(client.inFlight(), 31u);

    for (int i = 0; i < 30; ++i) {
        ASSERT_GE(pollUntilDone(*quick[i]), 0);
        EXPECT_EQ(quick[i]->status(), 200);
        // Each body names its own target, so answers handed to the wrong request would show.
        EXPECT_EQ(quick[i]->body(), "reply for /q" + std::to_string(i));
    }
    // Holds only while the thirty quick answers arrive within the slow one's 800 ms; keep that
    // margin in mind when changing the delay or the number of requests.
    EXPECT_FALSE(slow->isDone()) << "the quick requests waited for the slow one";
    ASSERT_GE(pollUntilDone(*slow), 0);
    EXPECT_EQ(slow->body(), "reply for /slow");
    // The count drops just after the last answer is handed over, on the worker's side.
    EXPECT_TRUE(client.waitAll(std::chrono::seconds(2)));
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, WaitAllReportsWhetherEverythingFinished) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        if (r.target == "/silent") return silence();
        loopback::Reply reply = answer(200, "done");
        reply.delay = 100ms;
        return reply;
    });
    HttpClient client;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 5; ++i) requests.push_back(client.start(post(server.url("/late"), "{}")));
    // A true result promises that each request is finished, so the loop below reads the bodies
    // without polling.
    EXPECT_TRUE(client.waitAll(3000ms));
    EXPECT_EQ(client.inFlight(), 0u);
    for (const auto& request : requests) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->body(), "done");
    }

    HttpRequestSpec spec = get(server.url("/silent"));
    // Far longer than the 100 ms wait below, so the request cannot end by itself before waitAll
    // gives up.
    spec.timeoutMs = 10000;
    auto silent = client.start(spec);
    auto before = Clock::now();
    EXPECT_FALSE(client.waitAll(100ms));
    // The wait has to end at its own limit and not at the request's time-out of ten seconds.
    EXPECT_LT(Clock::now() - before, 2000ms);
    EXPECT_EQ(client.inFlight(), 1u);
    // Giving up the wait does not cancel anything: the request stays in flight and is still
    // counted. It ends when the client is destroyed, which happens before the server goes, as
    // locals are destroyed in reverse order.
    EXPECT_FALSE(silent->isDone());
}

TEST(HttpClient, DestructionCancelsRequestsInFlight) {
    loopback::Server server([](const loopback::ReceivedRequest&) { return silence(); });
    // Declared outside the client's block so that the requests outlive the client and can still be
    // read after it is gone.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    auto before = Clock::now();
    {
        HttpClient client;
        HttpRequestSpec spec = post(server.url("/log"), "{}");
        spec.timeoutMs = 10000;
        for (int i = 0; i < 5; ++i) requests.push_back(client.start(spec));
        // Let these reach the server; the last ones are still queued when the client goes.
        while (server.received().size() < 5 && Clock::now() - before < 2000ms) std::this_thread::sleep_for(1ms);
        // Nothing is waited for after these starts, so the destructor meets two kinds of request
        // at once: five that the server holds unanswered and five only just handed over.
        for (int i = 0; i < 5; ++i) requests.push_back(client.start(spec));
    }
    // Up to 2000 ms may go into waiting for the first five to arrive. The bound leaves as much
    // again for the shutdown and is still far below the ten second time-out.
    EXPECT_LT(Clock::now() - before, 4000ms) << "destruction waited for the time-outs";
    // No polling here: all ten must be finished by the time the destructor returns, or a caller
    // still holding one would wait for it forever.
    for (const auto& request : requests) {
        EXPECT_TRUE(request->isDone());
        EXPECT_TRUE(request->networkError());
        EXPECT_NE(request->error().find("cancelled"), std::string::npos) << request->error();
    }
}

TEST(HttpClient, AnAddressWithAControlCharacterIsRefusedBeforeAnyFetch) {
    loopback::Server server([](const loopback::ReceivedRequest&) { return answer(200, "served"); });
    // Apart from the control character these are ordinary addresses of a running server, so a
    // fetch would succeed and be counted. The explicit length of 7 keeps the leading NUL in the
    // string.
    const std::string cases[] = {
        server.url("/icon.png") + std::string("\0/other", 7),  // curl would fetch it cut at the NUL
        server.url("/a\x1b[2Jb"),
        server.url("/a\tb"),
        server.url("/a\x7f"),
        server.url("/a\nb"),
    };
    HttpClient client;
    for (const std::string& url : cases) {
        // PrintToString escapes the control characters, so a failure message stays readable on a
        // terminal.
        SCOPED_TRACE(testing::PrintToString(url));
        auto request = client.start(get(url));
        // Checked without polling, since the refusal has to be complete when start returns.
        ASSERT_TRUE(request->isDone()) << "refused at once, before the worker sees it";
        EXPECT_TRUE(request->networkError());
        // The whole text is compared, which also shows that the address with its control character
        // is not repeated in it.
        EXPECT_EQ(request->error(), "request refused: the address holds a control character");
    }
    EXPECT_EQ(server.connectionsAccepted(), 0u);
}

TEST(HttpClient, APublicOnlyRequestNeverConnectsToThePlayersOwnNetwork) {
    loopback::Server server([](const loopback::ReceivedRequest&) { return answer(200, "served"); });
    const std::string port = std::to_string(server.port());
    struct Case {
        const char* what;
        std::string url;
        std::string trustedHost;
        std::string error;  // empty: served
    };
    const std::string publicHost = "https://203.0.113.7";  // a documentation address, never looked up
    const Case cases[] = {
        {"loopback literal", "http://127.0.0.1:" + port + "/i", publicHost,
         "request refused: 127.0.0.1 is a loopback address"},
        {"localhost", "http://LocalHost:" + port + "/i", publicHost,
         "request refused: LocalHost is a loopback address"},
        {"mapped into IPv6", "http://[::ffff:127.0.0.1]:" + port + "/i", publicHost,
         "request refused: ::ffff:127.0.0.1 is a loopback address"},
        {"credentials before the host", "http://203.0.113.7@127.0.0.1:" + port + "/i", publicHost,
         "request refused: 127.0.0.1 is a loopback address"},
        // Written so that no literal check knows it: refused where the socket would open.
        {"shorthand resolved by the client", "http://127.1:" + port + "/i", publicHost,
         "request refused: it would connect to 127.0.0.1, a loopback address"},
        {"the address as one whole number", "http://2130706433:" + port + "/i", publicHost,
         "request refused: it would connect to 127.0.0.1, a loopback address"},
        {"no trusted host at all", "http://127.1:" + port + "/i", "",
         "request refused: it would connect to 127.0.0.1, a loopback address"},
        {"private literal", "http://10.1.2.3:" + port + "/i", publicHost,
         "request refused: 10.1.2.3 is a private address"},
        {"link-local literal", "http://169.254.169.254/latest/meta-data/", publicHost,
         "request refused: 169.254.169.254 is a link-local address"},
        {"our own server on loopback too", "http://127.0.0.1:" + port + "/i", "http://127.0.0.1:8080", ""},
        {"our own server named localhost", "http://127.1:" + port + "/i", "http://localhost:8080", ""},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequestSpec spec = get(c.url);
        spec.peers.publicOnly = true;
        spec.peers.trustedHost = c.trustedHost;
        // The server is shared and the trusted cases do connect, so a refusal is checked against
        // the count just before it and not against zero.
        const std::size_t before = server.connectionsAccepted();
        auto request = client.start(spec);
        ASSERT_GE(pollUntilDone(*request), 0);
        if (c.error.empty()) {
            EXPECT_EQ(request->status(), 200) << request->error();
            EXPECT_EQ(request->body(), "served");
        } else {
            EXPECT_TRUE(request->networkError());
            EXPECT_EQ(request->error(), c.error);
            EXPECT_EQ(server.connectionsAccepted(), before);
        }
    }
}

TEST(HttpClient, AnswersFollowTheTableEveryBackendShares) {
    // One client runs through the whole table, so a failed case must not disturb the ones that
    // follow.
    HttpClient client;
    for (const answer_cases::Case& c : answer_cases::table()) {
        SCOPED_TRACE(c.name);
        // A server is started for the refused case too, but stays unused there because the address
        // below points at a closed port.
        loopback::Server server([&c](const loopback::ReceivedRequest&) {
            return c.server == answer_cases::Server::Silent ? silence() : answer(c.status, c.body);
        });
        // Both methods must read the same result from the same behaviour. The post goes with a
        // length instead of chunks.
        for (bool isPost : {false, true}) {
            SCOPED_TRACE(isPost ? "POST" : "GET");
            std::string url = c.server == answer_cases::Server::Refuses
                                  ? "http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/api/user.jsp"
                                  : server.url("/api/user.jsp");
            HttpRequestSpec spec = isPost ? post(url, "{}", false) : get(url);
            // Applies to every case and not just the silent one, so the answering cases have to be
            // through within 300 ms as well.
            spec.timeoutMs = answer_cases::kCaseTimeoutMs;
            spec.maxResponseBytes = c.cap;
            auto request = client.start(spec);
            ASSERT_GE(pollUntilDone(*request), 0);
            EXPECT_EQ(request->networkError(), c.networkError);
            if (c.networkError) {
                EXPECT_EQ(request->status(), 0);
                EXPECT_EQ(request->body(), "");
                EXPECT_FALSE(request->error().empty());
                // Searching for an empty text always succeeds, so a case without an expected part
                // asks only that there is some error text.
                EXPECT_NE(request->error().find(c.errorHas), std::string::npos) << request->error();
            } else {
                EXPECT_EQ(request->status(), c.status);
                EXPECT_EQ(request->body(), c.body);
                EXPECT_EQ(request->error(), "");
            }
        }
    }
}
