#pragma once

#include <string>

#include <httplib.h>

#include "endpoints.h"

namespace backend {

struct ReadBody {
    BodyState state = BodyState::None;
    std::string body;  // empty when too large
};

// Reads a request body of at most kMaxBodyBytes, whatever its framing. The
// server's own limit covers Content-Length only; a chunked body is limited
// here: reading stops at the first byte over the limit (the connection's
// close drops the rest without resetting the client's answer).
ReadBody readLimitedBody(const httplib::Request& request, const httplib::Response& response,
                         const httplib::ContentReader& reader);

}  // namespace backend
