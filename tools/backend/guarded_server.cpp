#include "guarded_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLingerLimit = std::chrono::milliseconds(1000);
constexpr std::size_t kLingerBytes = 16 * 1024 * 1024;

// Closing a socket with unread bytes in it resets the connection, and the
// client can lose the answer it was sent (a refused body, bytes past the
// Content-Length). So the answer is finished with a FIN and what the client
// still sends is read and dropped for a short while first.
void closeAfterAnswer(int fd) {
    ::shutdown(fd, SHUT_WR);
    const auto until = Clock::now() + kLingerLimit;
    std::array<char, 16384> sink;
    std::size_t dropped = 0;
    while (dropped < kLingerBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = ::recv(fd, sink.data(), sink.size(), 0);
        if (got <= 0) break;
        dropped += static_cast<std::size_t>(got);
    }
    ::close(fd);
}

thread_local const ConnectionStream* servedStream = nullptr;

}  // namespace

std::string GuardedServer::currentRequestLine() { return servedStream ? servedStream->requestLine() : ""; }

GuardedServer::GuardedServer(ConnectionLimits limits) : limits_(limits) {
    // The server takes the queue over and deletes it.
    new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkers).release(); };
    set_keep_alive_max_count(1);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    bool served = false;
    {
        ConnectionStream stream(sock, limits_);
        bool closed = false;
        servedStream = &stream;
        served = process_request(stream, true, closed, nullptr);
        servedStream = nullptr;
    }
    closeAfterAnswer(sock);
    return served;
}

}  // namespace backend
