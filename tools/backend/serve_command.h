#pragma once

#include "options.h"

namespace backend {

// Serves until SIGINT or SIGTERM. The exit status: 0 after a clean stop,
// 2 when the server cannot start.
int runServe(const ServeOptions& options);

}  // namespace backend
