/*
 * Runs HTTP requests through the browser's fetch and hands each outcome to its HttpRequest. A
 * request that passes the refusal check becomes a heap-held transfer, is started, and is then
 * filed in active_ under its fetch handle. When the browser reports an end, onEnd finds the entry
 * by that handle, delivers the answer, erases the entry and closes the handle. The map therefore
 * doubles as the in-flight count and as the list the destructor cancels.
 */
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/http/fetch_answer.h"
#include "engine/http/http_answer.h"
#include "engine/http/http_backend.h"

namespace engine {

namespace {

const char* const kCancelled = "request cancelled: the HTTP client shut down";

// One request while the browser has it. Its headers and body stay here until the end.
struct FetchTransfer {
    HttpRequestSpec spec;
    std::shared_ptr<HttpRequest> request;
    std::vector<const char*> headerList;  // name, value, ..., null
    // Steady clock, so a change of the system time cannot distort the elapsed time that onEnd
    // computes.
    std::chrono::steady_clock::time_point started;
};

// The browser's fetch, driven from the main thread; answers arrive in its callbacks
// between frames. A browser sends a request body with its length: there is no chunked upload.
class FetchBackend final : public HttpBackend {
public:
    ~FetchBackend() override {
        for (auto& [fetch, transfer] : active_) {
            HttpAnswerDelivery::deliver(*transfer->request, HttpAnswer::failed(kCancelled));
            // Closing an unfinished fetch can call onerror right away. The null makes onEnd return
            // at once; otherwise it would erase from active_ while this loop walks it, and close
            // the same handle again.
            fetch->userData = nullptr;
            emscripten_fetch_close(fetch);
        }
    }

    std::shared_ptr<HttpRequest> submit(HttpRequestSpec spec) override {
        auto request = std::make_shared<HttpRequest>(spec.url);
        if (std::optional<std::string> refused = requestRefusal(spec)) {
            HttpAnswerDelivery::deliver(*request, HttpAnswer::failed(std::move(*refused)));
            return request;
        }
        auto transfer = std::make_unique<FetchTransfer>();
        // Moved into its final place before the pointers below are taken: they point into these
        // strings, and moving a short string afterwards could leave them dangling.
        transfer->spec = std::move(spec);
        transfer->request = request;
        for (const auto& [name, value] : transfer->spec.headers) {
            transfer->headerList.push_back(name.c_str());
            transfer->headerList.push_back(value.c_str());
        }
        transfer->headerList.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        const bool post = transfer->spec.method == HttpRequestSpec::Method::Post;
        std::strcpy(attr.requestMethod, post ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(effectiveTimeoutMs(transfer->spec));
        attr.requestHeaders = transfer->headerList.data();
        if (post) {
            attr.requestData = transfer->spec.body.data();
            attr.requestDataSize = transfer->spec.body.size();
        }
        attr.onsuccess = &FetchBackend::onEnd;
        attr.onerror = &FetchBackend::onEnd;
        attr.userData = this;
        transfer->started = std::chrono::steady_clock::now();
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer->spec.url.c_str());
        // Nothing is in active_ yet, so no callback would ever end this request; it has to be
        // failed here.
        if (!fetch) {
            HttpAnswerDelivery::deliver(*request, HttpAnswer::failed("request refused: the browser did not start it"));
            return request;
        }
        // The map owns the transfer through a pointer, so a rehash does not move the strings the
        // fetch was given.
        active_.emplace(fetch, std::move(transfer));
        return request;
    }

    std::size_t inFlight() const override { return active_.size(); }

    // Answers come only between frames, so nothing can be waited for here.
    bool waitAll(std::chrono::milliseconds) override { return active_.empty(); }

private:
    // Serves success and failure alike; fetchAnswer tells them apart from the status, the body and
    // the elapsed time.
    static void onEnd(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchBackend*>(fetch->userData);
        if (!self) return;
        auto found = self->active_.find(fetch);
        if (found != self->active_.end()) {
            FetchTransfer& transfer = *found->second;
            FetchEnd end;
            end.status = fetch->status;
            // The bytes belong to the fetch, so they are copied before the close below; an end
            // without data leaves the body empty.
            if (fetch->data && fetch->numBytes > 0)
                end.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            end.elapsedMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - transfer.started)
                                                  .count());
            HttpAnswerDelivery::deliver(*transfer.request, fetchAnswer(transfer.spec, std::move(end)));
            // Erased only after delivery, because transfer refers into this entry.
            self->active_.erase(found);
        }
        emscripten_fetch_close(fetch);
    }

    std::unordered_map<emscripten_fetch_t*, std::unique_ptr<FetchTransfer>> active_;
};

}  // namespace

std::unique_ptr<HttpBackend> makeHttpBackend() { return std::make_unique<FetchBackend>(); }

}  // namespace engine
