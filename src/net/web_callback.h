#pragma once

#include <functional>
#include <string>

// What a finished request tells its notifications.
struct WebResponse {
    std::string url;
    std::string text;   // the response body; empty after a network failure
    std::string error;  // why it failed; empty when the server answered with a success status
    long status = 0;    // HTTP status; 0 after a network failure
};

// Receives the finished request. An error raised by it ends the handling of
// that answer; the transport logs it.
using WebCallback = std::function<void(const WebResponse&)>;
