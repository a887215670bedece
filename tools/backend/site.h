#pragma once

#include <string>

#include "endpoints.h"
#include "maker_page.h"
#include "web_files.h"

namespace backend {

// Which part of the server answers a request: the maker's page, the game's
// own endpoints, then the browser build's files when there are any.
class Site {
public:
    Site(const Endpoints& endpoints, const WebFiles* web, const MakerPage* maker)
        : endpoints_(endpoints), web_(web), maker_(maker) {}

    Answer answer(const Incoming& request) const;
    // The maker's own traffic stays out of the request log (its token with it).
    bool isRecorded(const std::string& method, const std::string& path) const;

private:
    const Endpoints& endpoints_;
    const WebFiles* web_;     // null: no browser build
    const MakerPage* maker_;  // null: no page
};

}  // namespace backend
