/*
 * Checks the clientTime stamp, which is Unix milliseconds shifted by the local UTC offset, so it
 * reads like a local clock and not like true Unix time. Fixed instants and a TimeZoneGuard make
 * the results independent of the machine, and the last test confirms that records built from such
 * instants carry the same value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net/client_time.h"
#include "net/cs_remote_config.h"
#include "net/telemetry_records.h"
#include "records_test_support.h"

namespace {

using namespace std::chrono;

constexpr int64_t hourMs = 3600 * 1000;

// 2024-01-15 10:20:30.456789 UTC and 2024-07-15 at the same time.
const WallTime winter = WallTime(duration_cast<system_clock::duration>(microseconds(1705314030456789)));
// The cast adapts microseconds to the tick of the system clock, which differs between platforms.
const WallTime summer = WallTime(duration_cast<system_clock::duration>(microseconds(1721038830456789)));
// The .789 of a millisecond in the instant above is dropped, not rounded up to 457.
constexpr int64_t winterUnixMs = 1705314030456;
constexpr int64_t summerUnixMs = 1721038830456;

TEST(ClientTime, IsUnixMillisecondsPlusTheCurrentUtcOffset) {
    struct Case {
        const char* zone;
        WallTime at;
        int64_t expected;
    };
    // POSIX zone strings count hours west of Greenwich, so the sign is reversed: "ICT-7" is seven
    // hours ahead of UTC and adds 7 h, while "NST+3:30" subtracts 3.5 h.
    const std::vector<Case> cases = {
        {"UTC0", winter, winterUnixMs},
        {"Asia/Ho_Chi_Minh", winter, winterUnixMs + 7 * hourMs},
        {"ICT-7", summer, summerUnixMs + 7 * hourMs},
        {"NST+3:30", winter, winterUnixMs - 7 * hourMs / 2},
        // The offset in force at that instant, daylight saving included.
        {"CET-1CEST,M3.5.0,M10.5.0/3", winter, winterUnixMs + 1 * hourMs},
        {"CET-1CEST,M3.5.0,M10.5.0/3", summer, summerUnixMs + 2 * hourMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        TimeZoneGuard zone(c.zone);
        EXPECT_EQ(clientTimeAt(c.at), c.expected);
    }
}

TEST(ClientTime, DropsTheFractionOfAMillisecondTowardZero) {
    const auto at = [](int64_t us) { return WallTime(duration_cast<system_clock::duration>(microseconds(us))); };
    TimeZoneGuard utc("UTC0");
    EXPECT_EQ(clientTimeAt(at(1999)), 1);
    EXPECT_EQ(clientTimeAt(at(-1500)), -1);  // before 1970: toward zero, not down
    TimeZoneGuard plusSeven("ICT-7");
    // The local reading is truncated: 7 h minus 1.5 ms keeps 25199998, not 25199999.
    EXPECT_EQ(clientTimeAt(at(-1500)), 7 * hourMs - 2);
}

TEST(ClientTime, NowFollowsTheSystemClock) {
    TimeZoneGuard zone("ICT-7");
    // Two readings taken around the call bracket it, so the test needs no tolerance for elapsed
    // time.
    const int64_t before = clientTimeAt(system_clock::now());
    const int64_t now = clientTimeNow();
    const int64_t after = clientTimeAt(system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(ClientTime, RecordsWithinOneMillisecondCarryTheSameTime) {
    TimeZoneGuard zone("Asia/Ho_Chi_Minh");
    // The start lies exactly on a millisecond, so adding 999 microseconds stays within it. From
    // the winter instant, 456.789 ms plus 0.999 ms would already reach 457.
    const WallTime start = WallTime(duration_cast<system_clock::duration>(milliseconds(winterUnixMs)));
    const CSLevelLog a(1, "easy", 0, "fail", "storymode", start);
    const CSAdLog b("", "RewardedVideo", "", "", "", "rewardads_giftbox", 1, start + microseconds(999));
    const CSRemoteConfig c(start + nanoseconds(1));
    EXPECT_EQ(a.clientTime, winterUnixMs + 7 * hourMs);
    EXPECT_EQ(b.clientTime, a.clientTime);
    EXPECT_EQ(c.clientTime, a.clientTime);
    const CSLoadGameLog next(0, 1, start + milliseconds(1));
    EXPECT_EQ(next.clientTime, a.clientTime + 1);
}

}  // namespace
