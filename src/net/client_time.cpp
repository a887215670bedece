#include "net/client_time.h"

#include <ctime>

int64_t clientTimeAt(WallTime now) {
    using namespace std::chrono;
    const auto sinceEpoch = now.time_since_epoch();
    // Floor, not truncate: the zone offset belongs to the second the instant lies in.
    const std::time_t second = floor<seconds>(sinceEpoch).count();
    std::tm local{};
    long offset = 0;
    if (localtime_r(&second, &local)) offset = local.tm_gmtoff;
    // Truncate the local reading, not the Unix one, so times before 1970 round the same way.
    return duration_cast<milliseconds>(sinceEpoch + seconds(offset)).count();
}
