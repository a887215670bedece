#include "engine/http/http_client.h"

#include "engine/http/http_backend.h"
#include "engine/http/url_check.h"

namespace engine {

HttpClient::HttpClient() : backend_(makeHttpBackend()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::start(HttpRequestSpec spec) {
    // Checked before any client sees it: curl would fetch an address cut at a NUL.
    if (std::string refusal = addressRefusal(spec); !refusal.empty()) {
        auto request = std::make_shared<HttpRequest>(spec.url);
        request->fail(std::move(refusal));
        return request;
    }
    return backend_->submit(std::move(spec));
}

std::size_t HttpClient::inFlight() const { return backend_->inFlight(); }

bool HttpClient::waitAll(std::chrono::milliseconds limit) { return backend_->waitAll(limit); }

}  // namespace engine
