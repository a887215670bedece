#include "engine/http/web_picture_download.h"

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
    return std::shared_ptr<WebPictureDownload>(new WebPictureDownload(http.start(std::move(spec)), limits.maxSide));
}

WebPictureDownload::WebPictureDownload(std::shared_ptr<HttpRequest> request, int maxSide)
    : request_(std::move(request)), maxSide_(maxSide) {}

WebPictureDownload::~WebPictureDownload() {
    if (decoding_.valid()) decoding_.wait();
}

bool WebPictureDownload::isDone() {
    if (done_) return true;
    if (!decoding_.valid()) {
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
        // The request keeps the body alive until the decoding is over; this object outlives both.
        decoding_ =
            startAside([request = request_, maxSide = maxSide_] { return decodeWebPicture(request->body(), maxSide); });
    }
    if (!readyAside(decoding_)) return false;
    PictureResult result = decoding_.get();
    if (result) picture_ = std::make_shared<const PixelImage>(std::move(result).value());
    else error_ = result.error();
    done_ = true;
    return true;
}

}  // namespace engine
