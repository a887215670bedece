#include "engine/http/curl_transfer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/http/http_answer.h"

#include "engine/http/peer_address.h"
#include "engine/http/url_check.h"

namespace engine {

namespace {
constexpr long kDefaultTimeoutMs = 5000;
}  // namespace

CurlTransfer::CurlTransfer(HttpRequestSpec spec, std::shared_ptr<HttpRequest> request)
    : spec_(std::move(spec)), request_(std::move(request)) {}

bool CurlTransfer::buildHeaderList() {
    auto append = [this](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers_.get(), line.c_str());
        if (!grown) return false;
        (void)headers_.release();  // curl_slist_append returns the same head, or a new one when it was empty
        headers_.reset(grown);
        return true;
    };
    for (const auto& [name, value] : spec_.headers) {
        // "Name:" alone would tell curl to drop the header; "Name;" sends it empty.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (!append(line)) return false;
    }
    if (spec_.method == HttpRequestSpec::Method::Post) {
        if (spec_.chunkedUpload && !append("Transfer-Encoding: chunked")) return false;
        // The servers never answer 100-continue; waiting for it only costs a second.
        if (!append("Expect:")) return false;
    }
    return true;
}

bool CurlTransfer::prepare() {
    if (std::optional<std::string> refused = requestRefusal(spec_)) {
        request_->fail(std::move(*refused));
        return false;
    }
    easy_.reset(curl_easy_init());
    if (!easy_) {
        request_->fail("request refused: libcurl could not create a transfer");
        return false;
    }
    if (!buildHeaderList()) {
        request_->fail("request refused: out of memory while building headers");
        return false;
    }

    CURL* easy = easy_.get();
    CURLcode failed = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (failed == CURLE_OK) failed = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_URL, spec_.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A redirect would carry our headers, access key included, to another host.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT_MS, spec_.timeoutMs > 0 ? spec_.timeoutMs : kDefaultTimeoutMs);
    set(CURLOPT_HTTPHEADER, headers_.get());
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (spec_.maxResponseBytes > 0 &&
        spec_.maxResponseBytes <= static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())) {
        // Stops early when the server announces a length over the cap.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(spec_.maxResponseBytes));
    }
    if (spec_.method == HttpRequestSpec::Method::Post) {
        set(CURLOPT_POST, 1L);
        // curl sends a request again when a reused connection dies under it, even
        // after the server has read it; records carry no id to drop the second
        // copy. A POST therefore goes on a connection of its own, never kept.
        set(CURLOPT_FRESH_CONNECT, 1L);
        set(CURLOPT_FORBID_REUSE, 1L);
        if (spec_.chunkedUpload) {
            // Chunked framing exists only in HTTP/1.1.
            set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
            set(CURLOPT_READFUNCTION, &CurlTransfer::onRead);
            set(CURLOPT_READDATA, static_cast<void*>(this));
            // No seek callback: a body that cannot be rewound is never sent twice.
        } else {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec_.body.size()));
            set(CURLOPT_POSTFIELDS, spec_.body.data());
        }
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    if (spec_.peers.publicOnly) {
        // The address is checked where the socket opens, after every lookup, so a name that
        // resolves elsewhere the second time gains nothing; no proxy stands in between.
        set(CURLOPT_OPENSOCKETFUNCTION, &CurlTransfer::onOpenSocket);
        set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(this));
        set(CURLOPT_NOPROXY, "*");
    }
    if (failed != CURLE_OK) {
        request_->fail(std::string("request refused: ") + curl_easy_strerror(failed));
        return false;
    }
    return true;
}

std::size_t CurlTransfer::onWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    std::size_t bytes = size * count;
    if (bytes > transfer.spec_.maxResponseBytes - transfer.response_.size()) {
        transfer.tooLarge_ = true;
        return 0;  // anything short of `bytes` aborts the transfer
    }
    transfer.response_.append(data, bytes);
    return bytes;
}

std::size_t CurlTransfer::onRead(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    std::size_t bytes = std::min(size * count, transfer.spec_.body.size() - transfer.uploaded_);
    std::memcpy(buffer, transfer.spec_.body.data() + transfer.uploaded_, bytes);
    transfer.uploaded_ += bytes;
    return bytes;  // 0 ends the chunked body
}

curl_socket_t CurlTransfer::onOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const AddressKind kind = kindOfAddress(address->addr);
    if (kind != AddressKind::Public) {
        if (transfer.trustedHostLocal_ < 0)
            transfer.trustedHostLocal_ = trustedHostIsOnOwnNetwork(transfer.spec_.peers);
        if (transfer.trustedHostLocal_ == 0) {
            transfer.refusedPeer_ =
                "request refused: it would connect to " + textOfAddress(address->addr) + ", " + describe(kind);
            return CURL_SOCKET_BAD;
        }
    }
    return socket(address->family, address->socktype, address->protocol);
}

void CurlTransfer::complete(CURLcode result) {
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        request_->finish(status, std::move(response_));
        return;
    }
    if (!refusedPeer_.empty()) {
        request_->fail(refusedPeer_);
        return;
    }
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        request_->fail(tooLargeText(spec_.maxResponseBytes));
        return;
    }
    request_->fail(errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : curl_easy_strerror(result));
}

void CurlTransfer::cancel(std::string reason) { request_->fail(std::move(reason)); }

}  // namespace engine
