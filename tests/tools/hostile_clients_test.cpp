/*
 * Runs a real backend process for each test and confronts it with clients that send too slowly or
 * send malformed HTTP, checking that ordinary requests still get through. The fixture starts the
 * process and learns its port, and normalRecord() plays the healthy client in both tests. One test
 * times such records while fifty connections trickle; the other plays a table of odd requests in
 * turn, then compares stored rows with that table by position.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "tools/backend_process.h"
#include "tools/raw_socket.h"
#include "tools/request_rows.h"

namespace hostile_clients_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One byte more, 1048577, is sent whole below and must get 413, so this has to equal the limit the
// backend enforces.
constexpr std::size_t kBodyLimit = 1024 * 1024;

class HostileClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string config = dir.write("remote_config.json", R"({"code":"200","data":{}})");
        const std::string portFile = dir.str() + "/port";
        dbPath = dir.str() + "/requests.sqlite3";
        backend = std::make_unique<BackendProcess>(
            std::vector<std::string>{"--port", "0", "--port-file", portFile, "--db", dbPath, "--config", config},
            dir.str() + "/backend");
        const auto chosen = backend->waitForPort(portFile);
        ASSERT_TRUE(chosen) << backend->err();
        port = *chosen;
    }

    // A telemetry record as the game sends it; its status and how long it took.
    std::pair<int, Clock::duration> normalRecord() const {
        // A status of -1 means no answer came. The 5 s timeouts turn a stalled backend into a
        // failed check, yet leave room to measure an answer slower than the 1 s allowed.
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(5s);
        client.set_read_timeout(5s);
        const auto start = Clock::now();
        auto answer = client.Post("/?apikey=any", R"({"level":3,"status":"pass"})", "application/json");
        return {answer ? answer->status : -1, Clock::now() - start};
    }

    // Declared before the process and so destroyed after it, because the backend works with files
    // in this directory.
    TempDir dir;
    std::string dbPath;
    std::unique_ptr<BackendProcess> backend;
    int port = 0;
};

TEST_F(HostileClientsTest, FiftySlowClientsDoNotDelayANormalRequest) {
    constexpr int kSlowClients = 50;
    std::vector<std::unique_ptr<RawSocket>> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(std::make_unique<RawSocket>(port));
        ASSERT_TRUE(slow.back()->connected());
    }
    // A byte every 2 s from each, as long as the server takes them.
    std::atomic<bool> done{false};
    // The request has 51 bytes, so at one byte per 2 s it would take over 100 s and stays
    // incomplete while the records are timed. The pause is split into 20 ticks of 100 ms so that
    // setting done ends the thread promptly.
    std::thread trickle([&] {
        const std::string request = "POST /?apikey=any HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}";
        for (std::size_t at = 0; !done && at < request.size(); ++at) {
            for (auto& socket : slow) socket->send(request.substr(at, 1));
            for (int tick = 0; tick < 20 && !done; ++tick) std::this_thread::sleep_for(100ms);
        }
    });

    std::vector<Clock::duration> taken;
    // Only EXPECT is used until the join: a failing ASSERT would leave the test with the thread
    // still joinable, and its destructor would terminate the program.
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(500ms);
        const auto [status, duration] = normalRecord();
        EXPECT_EQ(status, 200) << i;
        taken.push_back(duration);
    }
    done = true;
    trickle.join();
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_LT(taken[i], 1s) << "record " << i;
    // And the slow ones were let go, not kept waiting on.
    int cutOff = 0;
    for (auto& socket : slow) cutOff += socket->closedWithin(2s) ? 1 : 0;
    EXPECT_EQ(cutOff, kSlowClients);
}

TEST_F(HostileClientsTest, BrokenFramingIsAnsweredAtOnceAndTheServerGoesOn) {
    const std::string post = "POST /?apikey=any HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int status;
        std::chrono::milliseconds within;
    };
    // The 23-digit length does not fit 64 bits, yet must count as too large (413), not as
    // malformed (400). The chunk size 200000 is hexadecimal, 2097152 bytes, twice the limit. The
    // last two requests merely stop short, with no wrong byte to react to, hence their 2000 ms.
    const std::vector<Case> cases{
        {"garbage line", "GARBAGE\r\n\r\n", 400, 500ms},
        {"two spaces", "GET /  HTTP/1.1\r\n\r\n", 400, 500ms},
        {"lower-case method", "get / HTTP/1.1\r\n\r\n", 400, 500ms},
        {"no version", "GET /\r\n\r\n", 400, 500ms},
        {"unknown version", "GET / HTTP/2.0\r\n\r\n", 400, 500ms},
        {"absolute target", "GET http://x/ HTTP/1.1\r\n\r\n", 400, 500ms},
        {"tab in target", "GET /a\tb HTTP/1.1\r\n\r\n", 400, 500ms},
        {"bare line feeds", "GET / HTTP/1.1\n\n", 400, 500ms},
        {"declared body over the limit, none sent", post + "Content-Length: 5000000\r\n\r\n", 413, 500ms},
        {"declared body far over the limit", post + "Content-Length: 99999999999999999999999\r\n\r\n{}", 413, 500ms},
        {"body over the limit sent whole",
         post + "Content-Length: " + std::to_string(kBodyLimit + 1) + "\r\n\r\n" + std::string(kBodyLimit + 1, 'x'),
         413, 1000ms},
        {"chunked body over the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n200000\r\n" + std::string(0x200000, 'x') + "\r\n0\r\n\r\n", 413,
         1000ms},
        {"length not a number", post + "Content-Length: 2x\r\n\r\n{}", 400, 500ms},
        {"negative length", post + "Content-Length: -2\r\n\r\n{}", 400, 500ms},
        {"two lengths", post + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{} ", 400, 500ms},
        {"length and chunked", post + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         400, 500ms},
        {"unknown encoding", post + "Transfer-Encoding: gzip\r\n\r\n{}", 400, 500ms},
        {"body longer than its length", post + "Content-Length: 2\r\n\r\n{}" + std::string(300000, ' '), 200, 500ms},
        {"request behind the body", post + "Content-Length: 2\r\n\r\n{}GET /x HTTP/1.1\r\n\r\n", 200, 500ms},
        {"body shorter than its length", post + "Content-Length: 10\r\n\r\n{}", 400, 2000ms},
        {"headers never end", "GET /x HTTP/1.1\r\nHost: x\r\n", 400, 2000ms},
    };
    for (const Case& c : cases) {
        const auto start = Clock::now();
        const std::string answer = rawExchange(port, c.bytes);
        const auto taken = Clock::now() - start;
        EXPECT_EQ(statusOf(answer), c.status) << c.name << "\n" << answer.substr(0, 200);
        EXPECT_LT(taken, c.within) << c.name;
        // Exactly one answer, whatever followed the body.
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.name;
    }
    EXPECT_EQ(normalRecord().first, 200);
    // Each was kept, the accepted ones with exactly their declared bodies.
    const auto rows = waitForStoredRequests(dbPath, cases.size() + 1);
    // The 21 cases and one normal record make 22 rows. Indexes 17 and 18, counted from zero, are
    // the two cases with extra bytes behind a complete body, so a case inserted before them shifts
    // these numbers.
    ASSERT_EQ(rows.size(), cases.size() + 1);
    EXPECT_EQ(rows[17].body, "{}");
    EXPECT_EQ(rows[18].body, "{}");
}

}  // namespace hostile_clients_test
