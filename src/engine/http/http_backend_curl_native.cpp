/*
 * Makes the libcurl worker thread the backend that HttpClient runs on.
 */
#include "engine/http/http_backend.h"
#include "engine/http/http_worker.h"

namespace engine {

std::unique_ptr<HttpBackend> makeHttpBackend() { return std::make_unique<HttpWorker>(); }

}  // namespace engine
