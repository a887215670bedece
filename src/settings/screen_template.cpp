/*
 * Fills the name pattern with a template's size, so 1080 by 1920 reads "Screen 1080/1920".
 */
#include "settings/screen_template.h"

#include <charconv>

namespace {
std::string decimal(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Replaces the first occurrence only, and returns the text unchanged when the mark is absent.
std::string replaced(std::string s, const std::string& mark, const std::string& by) {
    if (auto at = s.find(mark); at != std::string::npos) s.replace(at, mark.size(), by);
    return s;
}
}  // namespace

std::string ScreenTemplate::Name() const {
    return replaced(replaced(FORMAT_NAME, "{0}", decimal(screenWidth)), "{1}", decimal(screenHeight));
}
