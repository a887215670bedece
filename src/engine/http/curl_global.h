#pragma once

namespace engine {

// libcurl's process-wide set-up: done once, before the first transfer, and
// undone at exit. Returns false when libcurl could not be set up.
bool ensureCurlReady();

}  // namespace engine
