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
// here. A body somewhat over the limit is read to its end and dropped, so the
// client gets its 413 on a clean connection; a far larger one is cut off.
ReadBody readLimitedBody(const httplib::Request& request, const httplib::Response& response,
                         const httplib::ContentReader& reader);

}  // namespace backend
