#include "engine/http/curl_global.h"

#include <curl/curl.h>

#include "engine/core/log.h"

namespace engine {

namespace {
class CurlGlobal {
public:
    CurlGlobal() : ready_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
        if (!ready_) {
            logError("HTTP: libcurl could not be initialised; every request will fail");
            return;
        }
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if (!(info->features & CURL_VERSION_ASYNCHDNS)) {
            // A blocking look-up stalls every other transfer on the worker and
            // cannot be cut short by the time-out.
            logWarning("HTTP: libcurl has no asynchronous name resolver; a slow look-up delays all requests");
        }
    }
    ~CurlGlobal() {
        if (ready_) curl_global_cleanup();
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

    bool ready() const { return ready_; }

private:
    bool ready_;
};
}  // namespace

bool ensureCurlReady() {
    static CurlGlobal global;  // magic static: one thread-safe init per process
    return global.ready();
}

}  // namespace engine
