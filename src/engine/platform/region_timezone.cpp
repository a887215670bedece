#include "engine/platform/region_timezone.h"

#include <ctime>

namespace engine {

std::string standardTimeZoneName() {
    // Re-read each time so that a zone change while running is seen.
    tzset();
    const char* name = tzname[0];
    return name && *name ? std::string(name) : std::string("UTC");
}

}  // namespace engine
