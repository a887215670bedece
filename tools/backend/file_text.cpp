/*
 * Copies a file byte for byte into a string; an empty file gives an empty string, not nothing.
 */
#include "file_text.h"

#include <fstream>
#include <sstream>

namespace backend {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

}  // namespace backend
