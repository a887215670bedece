#pragma once

#include <string>

#include "engine/http/http_answer.h"
#include "engine/http/http_request.h"

namespace engine {

// How the browser ended a fetch, as its callbacks report it.
struct FetchEnd {
    // 0 when no answer came (no connection, refused by the browser, time-out).
    unsigned short status = 0;
    std::string body;
    long elapsedMs = 0;
};

// The answer a browser fetch gives its request: the same outcomes, limits and
// texts as the curl backend for the same server behaviour.
HttpAnswer fetchAnswer(const HttpRequestSpec& spec, FetchEnd end);

// The time-out a request runs with.
long effectiveTimeoutMs(const HttpRequestSpec& spec);

}  // namespace engine
