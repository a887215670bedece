#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/http/http_request.h"

namespace engine {

// One request's libcurl easy handle with the buffers it reads from and writes
// into. Used on the HTTP worker thread only.
class CurlTransfer {
public:
    CurlTransfer(HttpRequestSpec spec, std::shared_ptr<HttpRequest> request);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sets up the easy handle. On failure the request is already finished with
    // the reason and the transfer must not be started.
    bool prepare();
    CURL* handle() const { return easy_.get(); }

    // Hands the outcome of a finished transfer to the request.
    void complete(CURLcode result);
    void cancel(std::string reason);

private:
    struct EasyDeleter {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* self);
    static curl_socket_t onOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    bool buildHeaderList();

    HttpRequestSpec spec_;
    std::shared_ptr<HttpRequest> request_;
    std::string response_;
    std::size_t uploaded_ = 0;
    bool tooLarge_ = false;
    std::string refusedPeer_;    // why a connection was not opened under the peer rule
    int trustedHostLocal_ = -1;  // the rule's trusted host on the own network: -1 not yet looked up
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, ListDeleter> headers_;
    // Declared last so that it goes first: the handle points into all of the above.
    std::unique_ptr<CURL, EasyDeleter> easy_;
};

}  // namespace engine
