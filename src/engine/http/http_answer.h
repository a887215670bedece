#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/http/http_request.h"

namespace engine {

// What a finished transfer hands to its request, whichever backend ran it.
struct HttpAnswer {
    bool networkError = false;
    long status = 0;
    std::string body;
    std::string error;  // set only on a network error

    static HttpAnswer answered(long status, std::string body) { return {false, status, std::move(body), {}}; }
    static HttpAnswer failed(std::string error) { return {true, 0, {}, std::move(error)}; }
};

// Why a request must not go out at all (an address that is not http or https,
// a header that could smuggle in others); nothing when it may.
std::optional<std::string> requestRefusal(const HttpRequestSpec& spec);

// The network-error text of an answer over the size cap.
std::string tooLargeText(std::size_t maxResponseBytes);

// The only way into a request's result from the backends.
struct HttpAnswerDelivery {
    static void deliver(HttpRequest& request, HttpAnswer answer);
};

}  // namespace engine
