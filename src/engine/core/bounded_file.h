#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads a whole file named by the user, only when it is a regular file of at
// most maxBytes: a device, a pipe or a folder would read without end or block.
// On failure returns false and says why in error ("not a regular file", ...).
bool readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

}  // namespace engine
