#pragma once

#include <string>

#include "endpoints.h"
#include "web_files.h"

namespace backend {

// Which part of the server answers a request: the game's own endpoints
// first, then the browser build's files when there are any.
class Site {
public:
    Site(const Endpoints& endpoints, const WebFiles* web) : endpoints_(endpoints), web_(web) {}

    Answer answer(const Incoming& request) const;

private:
    const Endpoints& endpoints_;
    const WebFiles* web_;  // null: no browser build
};

}  // namespace backend
