#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside (server answers, settings values, stored values) made safe for one
// log line: control characters, the line and paragraph separators, the bidirectional
// overrides and bytes that are not UTF-8 are written as visible escapes ("\n", "\x1b",
// "\u202e"), so the text can neither start a forged line nor hide part of a real one.
std::string escapeForLog(std::string_view text);

}  // namespace engine
