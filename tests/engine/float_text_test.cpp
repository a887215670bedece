/*
 * Holds shortestFloatTextByPrintf to the very text std::to_chars gives for the same float: on
 * chosen edge values, on 20000 random bit patterns and on a sweep of hundredths. Texts are
 * compared rather than numbers, so the choice between plain and exponent notation has to agree
 * too.
 */
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string viaToChars(float value) {
    // A float's shortest text is far below 64 characters, so ec needs no check. to_chars writes no
    // terminator; the length comes from end.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

TEST(FloatText, ThePrintfWayWritesWhatToCharsWrites) {
    // The browser build's library has no float to_chars; its texts must not differ from the desktop's.
    const float edges[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.5f,
                           0.1f,
                           1.0f / 3,
                           1080.0f,
                           1920.0f,
                           2340.0f,
                           65536.0f,
                           100000.0f,
                           123456.0f,
                           1234567.0f,
                           1e10f,
                           1e-4f,
                           1e-7f,
                           2.5e-5f,
                           3.4028235e38f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           16777216.0f,
                           16777217.0f,
                           0.30000001f,
                           9.999999e-5f,
                           1e21f,
                           1e22f,
                           123.456f,
                           -987.125f};
    for (float value : edges) EXPECT_EQ(engine::shortestFloatTextByPrintf(value), viaToChars(value)) << value;
    std::mt19937 random(20270104);
    std::uniform_int_distribution<std::uint32_t> bits;
    int compared = 0;
    while (compared < 20000) {
        // Random bits rather than random numbers spread the values over all exponents. Infinities
        // and NaNs are skipped uncounted, so 20000 finite values are compared.
        const float value = std::bit_cast<float>(bits(random));
        if (!std::isfinite(value)) continue;
        ++compared;
        ASSERT_EQ(engine::shortestFloatTextByPrintf(value), viaToChars(value)) << std::hexfloat << value;
    }
    // Values as the game's screens and records have them: few digits, moderate size.
    for (int n = -20000; n <= 20000; n += 7) {
        // Runs from -200 to 199.98 in steps of 0.07.
        const float value = static_cast<float>(n) / 100;
        ASSERT_EQ(engine::shortestFloatTextByPrintf(value), viaToChars(value)) << value;
    }
}
