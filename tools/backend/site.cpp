#include "site.h"

namespace backend {

Answer Site::answer(const Incoming& request) const {
    const bool reads = request.method == "GET" || request.method == "HEAD";
    if (web_ && reads && !endpoints_.serves(request.path)) return web_->answer(request.path);
    return endpoints_.answer(request);
}

}  // namespace backend
