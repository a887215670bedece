/*
 * Fetches a picture and decodes it in stages that isDone() moves along. start() hands a GET
 * request to the HTTP client; later polls wait for the answer, launch one decoding with std::async
 * and then collect its result into picture_ or error_. Whether decoding_ is valid tells the two
 * waits apart, and done_ ends the work.
 */
#include "engine/http/web_picture_download.h"

#include <chrono>
#include <system_error>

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
    // A valid future means the answer was already checked, so later polls go straight to the wait
    // below.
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
        try {
            decoding_ = std::async(std::launch::async, [request = request_, maxSide = maxSide_] {
                return decodeWebPicture(request->body(), maxSide);
            });
        } catch (const std::system_error& e) {
            error_ = std::string("no thread to decode it on (") + e.what() + ")";
            done_ = true;
            return true;
        }
    }
    // A wait of zero only asks for the state and doesn't hold up the calling frame.
    if (decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // get() leaves decoding_ invalid; without done_ set below, the next poll would start a second
    // decoding.
    PictureResult result = decoding_.get();
    if (result) picture_ = std::make_shared<const PixelImage>(std::move(result).value());
    else error_ = result.error();
    done_ = true;
    return true;
}

}  // namespace engine
