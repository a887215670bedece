/*
 * Opens a loopback TCP connection and moves bytes over it unaltered, with a time limit on each
 * read. A failed connection leaves fd_ at -1, which the other methods take as having no peer. Both
 * reading loops fix one deadline at the start, so a peer that trickles bytes cannot stretch the
 * limit.
 */
#include "raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll would take a negative timeout as waiting forever.
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

RawSocket::RawSocket(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        // Keeps the destructor from closing the same descriptor number again.
        fd_ = -1;
    }
}

RawSocket::~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawSocket::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

std::string RawSocket::receiveAll(std::chrono::milliseconds limit) {
    std::string received;
    const auto deadline = Clock::now() + limit;
    char buffer[16384];
    while (fd_ >= 0) {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, remainingMs(deadline)) <= 0) break;
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

bool RawSocket::closedWithin(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    char buffer[4096];
    while (fd_ >= 0) {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, remainingMs(deadline)) <= 0) return false;
        if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return true;
}

int statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    // In "HTTP/1.1 200 OK" the version and the space fill positions 0 to 8, so the code is at 9 to
    // 11.
    return std::atoi(answer.substr(9, 3).c_str());
}

std::string rawExchange(int port, const std::string& bytes) {
    RawSocket socket(port);
    socket.send(bytes);
    return socket.receiveAll();
}
