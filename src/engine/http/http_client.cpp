#include "engine/http/http_client.h"

#include "engine/http/http_backend.h"

namespace engine {

HttpClient::HttpClient() : backend_(makeHttpBackend()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::start(HttpRequestSpec spec) { return backend_->submit(std::move(spec)); }

std::size_t HttpClient::inFlight() const { return backend_->inFlight(); }

bool HttpClient::waitAll(std::chrono::milliseconds limit) { return backend_->waitAll(limit); }

}  // namespace engine
