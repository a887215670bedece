#include "body_reader.h"

namespace backend {

namespace {

bool hasBody(const httplib::Request& request) {
    return request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
}

}  // namespace

ReadBody readLimitedBody(const httplib::Request& request, const httplib::Response& response,
                         const httplib::ContentReader& reader) {
    ReadBody read;
    // Without either header there is no body; asking for one would wait for the connection to close.
    if (!hasBody(request)) {
        read.state = BodyState::Complete;
        return read;
    }
    std::size_t seen = 0;
    bool tooLarge = false;
    const bool whole = reader([&](const char* data, std::size_t length) {
        seen += length;
        if (seen > kMaxBodyBytes) {
            std::string().swap(read.body);
            tooLarge = true;
            return false;
        }
        read.body.append(data, length);
        return true;
    });
    if (tooLarge || response.status == 413) {
        read.state = BodyState::TooLarge;
        read.body.clear();
    } else {
        read.state = whole ? BodyState::Complete : BodyState::Broken;
    }
    return read;
}

}  // namespace backend
