#include "engine/core/float_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// The fewest digits that read back, written plain or with an exponent,
// whichever is shorter (plain on a tie).
std::string shortestFloatTextByPrintf(float value) {
    // The fewest significant digits that read back as the same float.
    char scientific[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    char plain[64];
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    // std::to_chars writes the exponent with its sign and at least two digits.
    std::string shortExponent(scientific, e ? static_cast<std::size_t>(e - scientific) : std::strlen(scientific));
    if (e) {
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        shortExponent += exponentText;
    }
    return std::strlen(plain) <= shortExponent.size() ? std::string(plain) : shortExponent;
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// This library lacks std::to_chars for floats.
std::string shortestFloatText(float value) { return shortestFloatTextByPrintf(value); }
#else
std::string shortestFloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}
#endif

}  // namespace engine
