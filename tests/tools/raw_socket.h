#pragma once

#include <chrono>
#include <string>

// A plain TCP connection to 127.0.0.1, for requests an HTTP client library
// would refuse to send or would tidy up first.
class RawSocket {
public:
    explicit RawSocket(int port);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False when the peer no longer takes bytes.
    bool send(const std::string& bytes);
    // Everything the peer sends until it closes or `limit` passes.
    std::string receiveAll(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Whether the peer has closed (or reset) the connection within `limit`.
    bool closedWithin(std::chrono::milliseconds limit);

private:
    int fd_ = -1;
};

// The status of the first answer in raw bytes, or 0 when there is none.
int statusOf(const std::string& answer);
// Sends the bytes on a fresh connection and returns what came back.
std::string rawExchange(int port, const std::string& bytes);
