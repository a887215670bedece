#pragma once

#include <optional>

#include <httplib.h>

#include "endpoints.h"

namespace backend {

// A request whose framing cannot be trusted, refused from its request line
// and headers alone, before any of its body is read: a malformed request
// line, a Content-Length that is not one number, two framings at once, or a
// declared body over kMaxBodyBytes.
// `requestLine` is the line as received, line end included.
std::optional<Answer> refuseFraming(const httplib::Request& request, const std::string& requestLine);

// Exactly "METHOD SP target SP HTTP/1.x CRLF", the target starting with "/"
// and holding no space or control byte.
bool isWellFormedRequestLine(const std::string& line);

}  // namespace backend
