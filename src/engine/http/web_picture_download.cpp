#include "engine/http/web_picture_download.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "engine/core/work_aside.h"
#include "engine/http/http_client.h"
#include "engine/http/http_request.h"
#include "engine/render/web_picture_decode.h"

namespace engine {

std::shared_ptr<WebPictureDownload> WebPictureDownload::start(HttpClient& http, const std::string& url, Limits limits) {
    HttpRequestSpec spec;
    spec.method = HttpRequestSpec::Method::Get;
    spec.url = url;
    spec.timeoutMs = limits.timeoutMs;
    spec.maxResponseBytes = limits.maxBytes;
    spec.peers = limits.peers;
    return std::shared_ptr<WebPictureDownload>(new WebPictureDownload(http.start(std::move(spec)), limits));
}

// What the decoding thread shares with the download: the request that holds the bytes, the
// result, and the flag that tells it nobody waits any more. The thread holds its own share,
// so the download (and the engine) may be gone before it ends.
struct WebPictureDownload::Decoding {
    std::shared_ptr<HttpRequest> request;
    std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> finished{false};
    PictureResult result{Failure{"not decoded yet"}};
};

WebPictureDownload::WebPictureDownload(std::shared_ptr<HttpRequest> request, Limits limits)
    : request_(std::move(request)), limits_(limits) {}

WebPictureDownload::~WebPictureDownload() {
    if (decoding_) decoding_->abandoned->store(true, std::memory_order_relaxed);
}

bool WebPictureDownload::startDecoding() {
    auto decoding = std::make_shared<Decoding>();
    decoding->request = request_;
    WebPictureLimits limits;
    limits.maxSide = limits_.maxSide;
    limits.cpu = limits_.decodeCpu;
    limits.abandoned = decoding->abandoned;
    auto decode = [decoding, limits] {
        decoding->result = decodeWebPicture(decoding->request->body(), limits);
        decoding->finished.store(true, std::memory_order_release);
    };
    if constexpr (kThreadsAvailable) {
        try {
            std::thread(decode).detach();
        } catch (const std::system_error& e) {
            error_ = std::string("no thread to decode it on (") + e.what() + ")";
            return false;
        }
    } else {
        // A page without threads decodes here; the decoder's own limits bound the frame it takes.
        decode();
    }
    decoding_ = std::move(decoding);
    return true;
}

bool WebPictureDownload::isDone() {
    if (done_) return true;
    if (!decoding_) {
        if (!request_ || !request_->isDone()) return false;
        if (request_->networkError()) {
            error_ = request_->error();
            done_ = true;
            return true;
        }
        if (request_->status() != 200) {
            error_ = "the server answered " + std::to_string(request_->status());
            done_ = true;
            return true;
        }
        if (!startDecoding()) {
            done_ = true;
            return true;
        }
    }
    if (!decoding_->finished.load(std::memory_order_acquire)) return false;
    PictureResult& result = decoding_->result;
    if (result) picture_ = std::make_shared<const PixelImage>(std::move(result).value());
    else error_ = result.error();
    decoding_.reset();
    done_ = true;
    return true;
}

}  // namespace engine
