#pragma once

#include <httplib.h>

#include "connection_stream.h"

namespace backend {

// The HTTP server with every connection bounded in time and a fixed number
// of workers: slow or stuck clients cannot keep the others waiting.
class GuardedServer : public httplib::Server {
public:
    static constexpr std::size_t kWorkers = 64;

    explicit GuardedServer(ConnectionLimits limits = {});

    // The raw request line of the connection this worker thread serves now
    // (empty outside a request), for handlers that check it strictly.
    static std::string currentRequestLine();

private:
    // One request per connection, then a clean close.
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
};

}  // namespace backend
