/*
 * Builds a template's display name by filling the format's two placeholders with width and height,
 * each substitution replacing the first match and leaving other text alone.
 */
#include "settings/screen_template.h"

#include "engine/core/float_text.h"

namespace {
std::string decimal(float v) { return engine::shortestFloatText(v); }

std::string replaced(std::string s, const std::string& mark, const std::string& by) {
    if (auto at = s.find(mark); at != std::string::npos) s.replace(at, mark.size(), by);
    return s;
}
}  // namespace

std::string ScreenTemplate::Name() const {
    return replaced(replaced(FORMAT_NAME, "{0}", decimal(screenWidth)), "{1}", decimal(screenHeight));
}
