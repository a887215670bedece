/*
 * Forwards its calls to the HttpWorker it owns; constructor and destructor are defined here
 * because unique_ptr needs the complete worker type to delete it.
 */
#include "engine/http/http_client.h"

#include "engine/http/http_worker.h"

namespace engine {

HttpClient::HttpClient() : worker_(std::make_unique<HttpWorker>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::start(HttpRequestSpec spec) { return worker_->submit(std::move(spec)); }

std::size_t HttpClient::inFlight() const { return worker_->inFlight(); }

bool HttpClient::waitAll(std::chrono::milliseconds limit) { return worker_->waitAll(limit); }

}  // namespace engine
