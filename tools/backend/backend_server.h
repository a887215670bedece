#pragma once

#include <atomic>
#include <string>

#include <httplib.h>

#include "endpoints.h"
#include "guarded_server.h"
#include "request_recorder.h"
#include "site.h"

namespace backend {

// The HTTP side: takes requests off the wire, bounds their bodies, asks the
// endpoints for the answer and has every exchange recorded.
class BackendServer {
public:
    BackendServer(const Site& site, RequestRecorder& recorder);

    // Listens on host:port (0: any free port). The port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(). False when serving could not go on.
    bool run();
    // From any thread, also before run() has begun listening.
    void stop();

private:
    void answer(const httplib::Request& request, httplib::Response& response, BodyState bodyState,
                const std::string& body);

    GuardedServer server_;
    const Site& site_;
    RequestRecorder& recorder_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> stopSent_{false};
    std::atomic<bool> finished_{false};
};

}  // namespace backend
