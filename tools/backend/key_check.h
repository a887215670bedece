#pragma once

#include <optional>
#include <string>

namespace backend {

enum class KeyCheck { Accepted, Missing, Wrong };

// An empty expected key turns the check off, so the shipped settings (which
// hold no keys) can talk to a backend started without any.
KeyCheck checkKey(const std::optional<std::string>& given, const std::string& expected);

}  // namespace backend
