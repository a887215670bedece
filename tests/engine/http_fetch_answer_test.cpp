/*
 * Checks how a finished browser fetch is turned into the engine's HTTP answer, and which requests
 * are refused beforehand. A shared case table drives the first test: each row is made into a
 * browser report, passed with a request built from the same row to fetchAnswer, and the answer is
 * compared with that row. The other two tests use tables of their own, one for the time limit and
 * one for requestRefusal.
 */
#include "engine/http/fetch_answer.h"

#include <gtest/gtest.h>

#include "engine/http_answer_cases.h"

using engine::FetchEnd;
using engine::HttpRequestSpec;

namespace {

// What the browser reports for the case's server: no status when nothing came.
FetchEnd browserReport(const answer_cases::Case& c) {
    // A silent and a refusing server both leave status and body at their defaults, so elapsedMs is
    // all that tells the two reports apart.
    FetchEnd end;
    switch (c.server) {
        case answer_cases::Server::Answers:
            end.status = static_cast<unsigned short>(c.status);
            end.body = c.body;
            end.elapsedMs = 3;
            break;
        // Exactly the limit that the test puts in spec.timeoutMs, so reaching the limit has to
        // count as running out of time.
        case answer_cases::Server::Silent: end.elapsedMs = answer_cases::kCaseTimeoutMs; break;
        case answer_cases::Server::Refuses: end.elapsedMs = 1; break;
    }
    return end;
}

}  // namespace

TEST(FetchAnswer, TheBrowsersReportsReadAsTheCurlBackendsAnswers) {
    for (const answer_cases::Case& c : answer_cases::table()) {
        SCOPED_TRACE(c.name);
        HttpRequestSpec spec;
        spec.url = "http://127.0.0.1:8080/api/user.jsp";
        spec.timeoutMs = answer_cases::kCaseTimeoutMs;
        spec.maxResponseBytes = c.cap;
        engine::HttpAnswer answer = engine::fetchAnswer(spec, browserReport(c));
        EXPECT_EQ(answer.networkError, c.networkError);
        // A failed answer carries status 0 and an empty body, with the reason in error alone. The
        // reason is matched by a fragment, so the rest of its wording may change.
        if (c.networkError) {
            EXPECT_EQ(answer.status, 0);
            EXPECT_EQ(answer.body, "");
            EXPECT_FALSE(answer.error.empty());
            EXPECT_NE(answer.error.find(c.errorHas), std::string::npos) << answer.error;
        } else {
            EXPECT_EQ(answer.status, c.status);
            EXPECT_EQ(answer.body, c.body);
            EXPECT_EQ(answer.error, "");
        }
    }
}

TEST(FetchAnswer, ADefaultTimeOutIsFiveSeconds) {
    struct Case {
        long asked;
        long elapsed;
        bool timedOut;
    };
    // Zero and negative limits both fall back to 5000 ms. The limit is inclusive: 4999 of 5000 or
    // 199 of 200 is not yet a time-out, while 5000 and 200 are.
    const Case cases[] = {{0, 4999, false}, {0, 5000, true}, {-1, 5000, true}, {200, 199, false}, {200, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " ms asked, " + std::to_string(c.elapsed) + " ms gone");
        HttpRequestSpec spec;
        spec.url = "https://example.org/log";
        spec.timeoutMs = c.asked;
        FetchEnd end;
        end.elapsedMs = c.elapsed;
        engine::HttpAnswer answer = engine::fetchAnswer(spec, end);
        // No row sets a status, so each one is a network error; only the error text separates a
        // time-out from another failure.
        EXPECT_TRUE(answer.networkError);
        EXPECT_EQ(answer.error.find("timed out") != std::string::npos, c.timedOut) << answer.error;
    }
}

TEST(FetchAnswer, RefusedRequestsNeverGoOutAndTheirReasonHidesTheAddress) {
    struct Case {
        const char* url;
        std::pair<std::string, std::string> header;
        bool refused;
    };
    // The first two rows must pass: an upper-case scheme, an explicit port and an empty header
    // value are all allowed. The rest fail for a missing scheme or host, a scheme other than HTTP,
    // a line break in the address or header value, or a blank or colon in a header name.
    const Case cases[] = {
        {"https://logs.example.org/log?key=secret", {"Accept", "text/json"}, false},
        {"HTTP://127.0.0.1:9/api/user.jsp", {"access-key", ""}, false},
        {"", {"Accept", "text/json"}, true},
        {"not a url", {"Accept", "text/json"}, true},
        // A browser would read these relative to the page.
        {"/api/user.jsp", {"Accept", "text/json"}, true},
        {"http:///api", {"Accept", "text/json"}, true},
        {"file:///etc/passwd", {"Accept", "text/json"}, true},
        {"ftp://127.0.0.1/", {"Accept", "text/json"}, true},
        {"http://127.0.0.1/log\r\nX-Injected: 1", {"Accept", "text/json"}, true},
        {"http://127.0.0.1/log", {"X-Note", "a\r\nX-Injected: 1"}, true},
        {"http://127.0.0.1/log", {"Bad Name", "v"}, true},
        {"http://127.0.0.1/log", {"X-Smuggled: evil", "v"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequestSpec spec;
        spec.url = c.url;
        spec.headers = {c.header};
        std::optional<std::string> refusal = engine::requestRefusal(spec);
        // An engaged optional means the request is refused and holds the reason; an empty one lets
        // it through.
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(refusal->find("secret"), std::string::npos);
        }
    }
}
