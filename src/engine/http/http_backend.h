#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/http/http_request.h"

namespace engine {

// Runs the transfers of the HTTP client: libcurl on a worker thread on the
// desktop, the browser's fetch in a web page. Which one is linked is the
// platform's choice (http_backend_curl.cpp or http_backend_fetch.cpp).
class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    // Returns at once; only a request refused before it goes out is already finished.
    virtual std::shared_ptr<HttpRequest> submit(HttpRequestSpec spec) = 0;
    virtual std::size_t inFlight() const = 0;
    // Blocks until nothing is in flight or the limit passes; true when all finished.
    virtual bool waitAll(std::chrono::milliseconds limit) = 0;
};

std::unique_ptr<HttpBackend> makeHttpBackend();

}  // namespace engine
