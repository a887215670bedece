#pragma once

#include <string>

namespace engine {

// The system's name for the standard time of the current time zone (for
// example "CET" for Europe/Berlin, also in summer), as the C library reports
// it from TZ or the system zone; "UTC" when it gives none.
std::string standardTimeZoneName();

}  // namespace engine
