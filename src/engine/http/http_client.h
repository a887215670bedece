#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/http/http_request.h"

namespace engine {

class HttpBackend;

// The engine's HTTP client. Requests run in the background (a worker thread on
// the desktop, the browser's fetch in a page); the game
// starts them without blocking and polls HttpRequest::isDone() from its frames.
// Destroying the client cancels what is still in flight: those requests end
// as network errors, and their HttpRequest objects stay valid for holders.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Returns at once; the transfer starts in the background.
    std::shared_ptr<HttpRequest> start(HttpRequestSpec spec);
    std::size_t inFlight() const;
    // Blocks until nothing is in flight or the limit passes; true when all finished.
    // Meant for shutdown, not for use inside a frame.
    bool waitAll(std::chrono::milliseconds limit);

private:
    std::unique_ptr<HttpBackend> backend_;
};

}  // namespace engine
