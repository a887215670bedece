#pragma once

#include <cstddef>
#include <string>

#include "engine/core/result.h"

namespace engine {

// Reads a whole file named by the user, only when it is a regular file of at
// most maxBytes: a device, a pipe or a folder would read without end or block.
// The file's bytes, or why not ("not a regular file", ...).
Result<std::string> readBoundedFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine
