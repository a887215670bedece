#pragma once

#include <string>

namespace engine {

// The shortest text that reads back as the same float ("0.5", "1e+10"), as std::to_chars writes it.
std::string shortestFloatText(float value);
// The same through printf, for standard libraries without std::to_chars for floats.
std::string shortestFloatTextByPrintf(float value);

}  // namespace engine
