/*
 * Formats the system clock in UTC with zero-padded fields of fixed width, so the texts sort in
 * time order.
 */
#include "utc_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace backend {

std::string utcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The broken-down time stops at seconds, so the milliseconds come from the same clock reading:
    // 1234567 leaves 567.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace backend
