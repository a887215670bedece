#pragma once

#include <string>

namespace engine {

// The shortest text that reads back as the same float ("0.5", "1e+10").
std::string shortestFloatText(float value);

}  // namespace engine
