#pragma once

#include <string>

namespace backend {

// The current time as "2024-05-01T12:34:56.789Z".
std::string utcTimestamp();

}  // namespace backend
