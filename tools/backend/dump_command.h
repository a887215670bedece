#pragma once

#include <ostream>
#include <string>

namespace backend {

// Prints every request kept in the file, one line each. The exit status:
// 0, or 2 when the file cannot be read.
int runDump(const std::string& dbPath, std::ostream& out, std::ostream& err);

}  // namespace backend
