#pragma once

#include <string>
#include <string_view>

namespace backend {

// Text made safe to print as part of one line: backslash, control characters
// and DEL are written as escapes (\n, \t, \x1b, ...), so a received body can
// neither split a line nor drive the terminal. Other bytes pass unchanged.
std::string escapeForLine(std::string_view text);

}  // namespace backend
