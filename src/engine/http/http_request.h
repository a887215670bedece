#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Where a request may connect. An address from outside (the promoted game's icon) keeps to
// public addresses, so that a configuration cannot make the player's device probe its own
// network; unless the trusted host (the remote API host) is on such a network itself.
struct PeerRule {
    bool publicOnly = false;
    std::string trustedHost;
};

// What to send. Everything is copied into the request when it starts.
struct HttpRequestSpec {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // POST only
    bool chunkedUpload = false;                                // POST body sent with Transfer-Encoding: chunked
    long timeoutMs = 5000;                                     // whole transfer; zero or less means this default
    std::size_t maxResponseBytes = 1 << 20;
    PeerRule peers;
};

// One request's outcome, shared between the game and the HTTP backend.
// The worker writes the result and then raises the done flag, so everything
// but url() reads as empty until isDone() is true.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // No answer from the server: no connection, name or TLS failure, time-out,
    // an answer over the size cap, a refused URL or header, or cancellation.
    bool networkError() const { return isDone() && networkError_; }
    // The HTTP status; 0 on a network error or while in flight.
    long status() const { return isDone() ? status_ : 0; }
    const std::string& body() const;
    // Why the request failed; empty when the server answered.
    const std::string& error() const;
    const std::string& url() const { return url_; }

private:
    friend class CurlTransfer;
    friend class HttpClient;
    friend class HttpWorker;
    friend struct HttpAnswerDelivery;

    void finish(long status, std::string body);
    void fail(std::string error);

    const std::string url_;
    long status_ = 0;
    bool networkError_ = false;
    std::string body_;
    std::string error_;
    std::atomic<bool> done_{false};
};

}  // namespace engine
