#pragma once

#include <string>
#include <vector>

#include "console_log.h"
#include "request_store.h"

namespace backend {

// What one exchange looked like on the wire, keys and all.
struct Exchange {
    std::string method;
    std::string target;  // path and query as received
    bool hasAccessKey = false;
    std::string body;
    int status = 0;
};

// Keeps every exchange in the store and logs it as one line, with the apikey
// value and any copy of a known key taken out first.
class RequestRecorder {
public:
    RequestRecorder(RequestStore& store, ConsoleLog& log, std::vector<std::string> secrets);

    void record(const Exchange& exchange);

private:
    RequestStore& store_;
    ConsoleLog& log_;
    std::vector<std::string> secrets_;
};

}  // namespace backend
