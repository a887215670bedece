#include "engine/http/http_client.h"

#include "engine/http/http_worker.h"
#include "engine/http/url_check.h"

namespace engine {

HttpClient::HttpClient() : worker_(std::make_unique<HttpWorker>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::start(HttpRequestSpec spec) {
    // Checked before any client sees it: curl would fetch an address cut at a NUL.
    if (std::string refusal = requestRefusal(spec); !refusal.empty()) {
        auto request = std::make_shared<HttpRequest>(spec.url);
        request->fail(std::move(refusal));
        return request;
    }
    return worker_->submit(std::move(spec));
}

std::size_t HttpClient::inFlight() const { return worker_->inFlight(); }

bool HttpClient::waitAll(std::chrono::milliseconds limit) { return worker_->waitAll(limit); }

}  // namespace engine
