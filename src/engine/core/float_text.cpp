#include "engine/core/float_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// This library lacks std::to_chars for floats: the fewest digits that read back.
std::string shortestFloatText(float value) {
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}
#else
std::string shortestFloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}
#endif

}  // namespace engine
