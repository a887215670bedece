#pragma once

#include <optional>
#include <string>

namespace backend {

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace backend
