#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "connection_stream.h"

namespace connection_stream_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A client that sends `bytes` one at a time, `gap` apart, on one end of a
// socket pair; the server reads the other end through a ConnectionStream.
struct Case {
    const char* name;
    std::chrono::milliseconds gap;
    std::size_t bytes;
    std::size_t fewest, most;  // what the stream hands out before it gives up
    std::chrono::milliseconds endsWithin;
};

TEST(ConnectionStream, ATricklingClientIsCutOffAtTheGapOrTheWholeRequestLimit) {
    const backend::ConnectionLimits limits{300ms, 900ms, 300ms};
    const std::vector<Case> cases{
        {"steady bytes, well inside both limits", 0ms, 64, 64, 64, 600ms},
        {"a pause longer than the gap", 450ms, 4, 1, 1, 600ms},
        // Never a gap, but cut at the whole-request limit, long before the 40th byte.
        {"bytes inside the gap for longer than the whole request", 100ms, 40, 3, 12, 1300ms},
    };
    for (const Case& c : cases) {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        std::atomic<bool> stop{false};
        std::thread client([&] {
            for (std::size_t i = 0; i < c.bytes && !stop; ++i) {
                if (::send(pair[1], "x", 1, MSG_NOSIGNAL) != 1) break;
                if (c.gap.count() > 0) std::this_thread::sleep_for(c.gap);
            }
        });
        const auto start = Clock::now();
        std::size_t read = 0;
        {
            backend::ConnectionStream stream(pair[0], limits);
            char byte;
            while (read < c.bytes && stream.read(&byte, 1) == 1) ++read;
        }
        const auto taken = Clock::now() - start;
        stop = true;
        ::shutdown(pair[1], SHUT_RDWR);
        client.join();
        ::close(pair[0]);
        ::close(pair[1]);
        EXPECT_GE(read, c.fewest) << c.name;
        EXPECT_LE(read, c.most) << c.name;
        EXPECT_LT(taken, c.endsWithin) << c.name;
    }
}

TEST(ConnectionStream, KeepsTheRequestLineAsItCame) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string sent = "GET /  HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(::send(pair[1], sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
    backend::ConnectionStream stream(pair[0], {});
    char buffer[64];
    std::string read;
    while (read.size() < sent.size()) {
        const ssize_t n = stream.read(buffer, 3);
        ASSERT_GT(n, 0);
        read.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(read, sent);
    EXPECT_EQ(stream.requestLine(), "GET /  HTTP/1.1\r\n");
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace connection_stream_test
