#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/erase/picture_raster.h"
#include "engine/erase/pixel_image.h"
#include "engine/http/http_request.h"

namespace engine {

class HttpClient;
class HttpRequest;

// A picture fetched from a web address for the screen. The transfer runs on
// the HTTP client's thread and the decoding on a thread of its own, so no
// frame waits for either; the game polls isDone() from its frames.
class WebPictureDownload {
public:
    struct Limits {
        std::size_t maxBytes = 2 * 1024 * 1024;     // a larger answer is dropped
        long timeoutMs = 10000;                     // a slower one too
        int maxSide = 1024;                         // pixels, across and down
        std::chrono::milliseconds decodeCpu{1000};  // a decoding that takes longer is given up
        PeerRule peers;                             // where the picture may come from
    };

    static std::shared_ptr<WebPictureDownload> start(HttpClient& http, const std::string& url, Limits limits);
    static std::shared_ptr<WebPictureDownload> start(HttpClient& http, const std::string& url) {
        return start(http, url, Limits{});
    }
    // Never waits: a decoding still under way is told to stop and finishes on its own,
    // touching only what it shares with nobody else.
    ~WebPictureDownload();
    WebPictureDownload(const WebPictureDownload&) = delete;
    WebPictureDownload& operator=(const WebPictureDownload&) = delete;

    // Moves the download on; true once it has a picture or has failed.
    bool isDone();
    // The decoded picture; none while under way or after a failure.
    std::shared_ptr<const PixelImage> picture() const { return picture_; }
    // Why there is no picture; empty while under way and on success.
    const std::string& error() const { return error_; }

private:
    struct Decoding;

    WebPictureDownload(std::shared_ptr<HttpRequest> request, Limits limits);
    bool startDecoding();

    std::shared_ptr<HttpRequest> request_;
    Limits limits_;
    std::shared_ptr<Decoding> decoding_;
    bool done_ = false;
    std::shared_ptr<const PixelImage> picture_;
    std::string error_;
};

}  // namespace engine
