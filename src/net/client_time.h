#pragma once

#include <chrono>
#include <cstdint>

using WallTime = std::chrono::system_clock::time_point;

// The servers expect the device's wall-clock reading as if it were UTC:
// Unix milliseconds plus the zone's offset from UTC at that instant,
// truncated toward zero.
int64_t clientTimeAt(WallTime now);

inline int64_t clientTimeNow() { return clientTimeAt(std::chrono::system_clock::now()); }
