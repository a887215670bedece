#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <string>

namespace backend {

// How long one connection may hold a worker.
struct ConnectionLimits {
    std::chrono::milliseconds readGap{1000};        // longest wait for the next bytes
    std::chrono::milliseconds wholeRequest{10000};  // from accept to the last byte of the request
    std::chrono::milliseconds writeGap{5000};       // longest wait for the client to take bytes
};

// One accepted socket as the HTTP server reads and writes it, with the
// limits above: a client that trickles bytes is cut off instead of keeping
// a worker for as long as it likes.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(int fd, const ConnectionLimits& limits);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd_; }

    // The request line as it came, line end included (at most 8 KiB): the
    // server's parser is lenient about spaces, so it is checked again.
    const std::string& requestLine() const { return requestLine_; }

private:
    using Clock = std::chrono::steady_clock;

    bool waitFor(short events, std::chrono::milliseconds gap, bool bounded) const;

    int fd_;
    ConnectionLimits limits_;
    Clock::time_point deadline_;
    // Read ahead, as the request line and headers are read a byte at a time.
    std::array<char, 4096> buffer_{};
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    std::string requestLine_;
    bool requestLineDone_ = false;
};

}  // namespace backend
