/*
 * Offers a request to the maker's page first, then gives a GET or HEAD that no endpoint serves to
 * the browser build, and leaves the rest to the endpoints.
 */
#include "site.h"

namespace backend {

Answer Site::answer(const Incoming& request) const {
    if (maker_ && maker_->serves(request.method, request.path)) return maker_->answer(request);
    const bool reads = request.method == "GET" || request.method == "HEAD";
    if (web_ && reads && !endpoints_.serves(request.path)) return web_->answer(request.path, request.acceptsGzip);
    return endpoints_.answer(request);
}

bool Site::isRecorded(const std::string& method, const std::string& path) const {
    return !(maker_ && maker_->serves(method, path));
}

}  // namespace backend
