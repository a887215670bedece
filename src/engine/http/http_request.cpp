/*
 * Publishes a request's outcome across threads: finish and fail store the plain fields first and
 * raise done_ last, so a reader that sees the flag also sees them complete.
 */
#include "engine/http/http_request.h"

namespace engine {

namespace {
// Static, so the reference handed out stays valid after the call.
const std::string& noText() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& HttpRequest::body() const { return isDone() ? body_ : noText(); }

const std::string& HttpRequest::error() const { return isDone() ? error_ : noText(); }

void HttpRequest::finish(long status, std::string body) {
    status_ = status;
    body_ = std::move(body);
    done_.store(true, std::memory_order_release);
}

void HttpRequest::fail(std::string error) {
    networkError_ = true;
    error_ = error.empty() ? "request failed" : std::move(error);
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
