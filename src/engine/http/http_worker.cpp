#include "engine/http/http_worker.h"

#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/http/curl_global.h"

namespace engine {

namespace {
// curl wakes earlier for its own timers (time-outs) and for new requests.
constexpr int kIdlePollMs = 1000;
const char* const kUnavailable = "HTTP client unavailable";
const char* const kCancelled = "request cancelled: the HTTP client shut down";
}  // namespace

HttpWorker::HttpWorker() {
    if (!ensureCurlReady()) return;
    multi_.reset(curl_multi_init());
    if (!multi_) {
        logError("HTTP: could not create the transfer queue; every request will fail");
        return;
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        logError(std::string("HTTP: could not start the worker thread (") + e.what() + "); every request will fail");
        multi_.reset();
    }
}

HttpWorker::~HttpWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_.get());
    thread_.join();
}

std::shared_ptr<HttpRequest> HttpWorker::submit(HttpRequestSpec spec) {
    auto request = std::make_shared<HttpRequest>(spec.url);
    if (!thread_.joinable()) {
        request->fail(kUnavailable);
        return request;
    }
    inFlight_.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(Pending{std::move(spec), request});
    }
    // Only a sleeping worker needs the wake-up call; a busy one looks at the
    // queue before it sleeps. This keeps a burst of starts cheap.
    if (sleeping_.exchange(false, std::memory_order_acq_rel)) curl_multi_wakeup(multi_.get());
    return request;
}

bool HttpWorker::waitAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, limit, [this] { return inFlight() == 0; });
}

void HttpWorker::run() {
    for (;;) {
        std::vector<Pending> fresh;
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            fresh.swap(pending_);
            stopping = stopping_;
        }
        for (Pending& pending : fresh) {
            if (stopping) {
                pending.request->fail(kCancelled);
                settle();
            } else {
                adopt(std::move(pending));
            }
        }
        if (stopping) {
            cancelActive();
            return;
        }
        int running = 0;
        if (CURLMcode performed = curl_multi_perform(multi_.get(), &running); performed != CURLM_OK) {
            // The queue itself is broken: nothing in it would ever finish, not even by its time-out.
            failActive(std::string("request failed: ") + curl_multi_strerror(performed));
            continue;
        }
        collectFinished();
        // Raised before the last look at the queue: a start that this look
        // misses is sure to see the flag and wake us.
        sleeping_.store(true, std::memory_order_release);
        bool queued = false;
        {
            std::lock_guard lock(mutex_);
            queued = !pending_.empty() || stopping_;
        }
        if (!queued) {
            if (CURLMcode polled = curl_multi_poll(multi_.get(), nullptr, 0, kIdlePollMs, nullptr);
                polled != CURLM_OK) {
                logError(std::string("HTTP: waiting for the network failed: ") + curl_multi_strerror(polled));
                std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePollMs));  // never a busy loop
            }
        }
        sleeping_.store(false, std::memory_order_release);
    }
}

void HttpWorker::adopt(Pending pending) {
    auto transfer = std::make_unique<CurlTransfer>(std::move(pending.spec), std::move(pending.request));
    if (!transfer->prepare()) {
        settle();
        return;
    }
    CURLMcode added = curl_multi_add_handle(multi_.get(), transfer->handle());
    if (added != CURLM_OK) {
        transfer->cancel(std::string("request refused: ") + curl_multi_strerror(added));
        settle();
        return;
    }
    CURL* handle = transfer->handle();
    active_.emplace(handle, std::move(transfer));
}

void HttpWorker::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal; copy what we need first.
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = active_.find(handle);
        if (found == active_.end()) continue;
        curl_multi_remove_handle(multi_.get(), handle);
        found->second->complete(result);
        active_.erase(found);
        settle();
    }
}

void HttpWorker::cancelActive() { failActive(kCancelled); }

void HttpWorker::failActive(const std::string& reason) {
    for (auto& [handle, transfer] : active_) {
        curl_multi_remove_handle(multi_.get(), handle);
        transfer->cancel(reason);
        settle();
    }
    active_.clear();
}

void HttpWorker::settle() {
    {
        std::lock_guard lock(mutex_);
        inFlight_.fetch_sub(1, std::memory_order_acq_rel);
    }
    settled_.notify_all();
}

}  // namespace engine
