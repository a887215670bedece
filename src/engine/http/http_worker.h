#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/http/curl_transfer.h"
#include "engine/http/http_backend.h"
#include "engine/http/http_request.h"

namespace engine {

// The background thread that runs every transfer on one libcurl multi handle.
// The game thread only hands over new requests under a short lock and wakes
// the worker; results come back through each request's done flag.
class HttpWorker final : public HttpBackend {
public:
    HttpWorker();
    // Cancels whatever is still in flight and joins the thread.
    ~HttpWorker() override;
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    std::shared_ptr<HttpRequest> submit(HttpRequestSpec spec) override;
    std::size_t inFlight() const override { return inFlight_.load(std::memory_order_acquire); }
    bool waitAll(std::chrono::milliseconds limit) override;

private:
    struct MultiDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    struct Pending {
        HttpRequestSpec spec;
        std::shared_ptr<HttpRequest> request;
    };

    void run();
    void adopt(Pending pending);
    void collectFinished();
    void cancelActive();
    void failActive(const std::string& reason);
    void settle();

    std::unique_ptr<CURLM, MultiDeleter> multi_;
    std::atomic<std::size_t> inFlight_{0};

    std::mutex mutex_;
    std::condition_variable settled_;
    std::vector<Pending> pending_;       // guarded by mutex_
    bool stopping_ = false;              // guarded by mutex_
    std::atomic<bool> sleeping_{false};  // the worker is in, or about to enter, its poll

    // Worker thread only.
    std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> active_;

    std::thread thread_;
};

}  // namespace engine
