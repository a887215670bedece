#include "engine/core/result.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log_text.h"

namespace engine {

void valueOfFailure(const std::string& error) {
    // A caller that skipped the check would read a value that is not there; stop before it does.
    std::fprintf(stderr, "rubout: the value of a failed Result was asked for (the failure: %s)\n",
                 escapeForLog(error).c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
