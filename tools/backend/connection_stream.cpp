#include "connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace backend {

namespace {

constexpr std::size_t kLongestRequestLine = 8192 + 2;

void describeAddress(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

ConnectionStream::ConnectionStream(int fd, const ConnectionLimits& limits)
    : fd_(fd), limits_(limits), deadline_(Clock::now() + limits.wholeRequest) {}

bool ConnectionStream::waitFor(short events, std::chrono::milliseconds gap, bool bounded) const {
    for (;;) {
        auto wait = gap;
        if (bounded) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            wait = std::min(wait, left);
        }
        if (wait.count() <= 0) return false;
        pollfd waiting{fd_, events, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool ConnectionStream::is_readable() const {
    return bufferStart_ < bufferEnd_ || waitFor(POLLIN, limits_.readGap, true);
}

bool ConnectionStream::is_writable() const { return waitFor(POLLOUT, limits_.writeGap, false); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (bufferStart_ == bufferEnd_) {
        if (!waitFor(POLLIN, limits_.readGap, true)) return -1;
        ssize_t got;
        do {
            got = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) return got;
        bufferStart_ = 0;
        bufferEnd_ = static_cast<std::size_t>(got);
    }
    const std::size_t taken = std::min(size, bufferEnd_ - bufferStart_);
    std::memcpy(ptr, buffer_.data() + bufferStart_, taken);
    for (std::size_t i = 0; i < taken && !requestLineDone_; ++i) {
        requestLine_.push_back(ptr[i]);
        requestLineDone_ = ptr[i] == '\n' || requestLine_.size() >= kLongestRequestLine;
    }
    bufferStart_ += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    ssize_t sent;
    do {
        sent = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) describeAddress(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) describeAddress(address, ip, port);
}

}  // namespace backend
