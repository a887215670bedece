#pragma once

#include <optional>
#include <string>

namespace backend {

// Where a key comes from: given on the command line, read from a file, or
// taken from an environment variable, in that order of preference. A file or
// the environment keeps the key out of the process list.
struct KeySource {
    std::optional<std::string> value;
    std::optional<std::string> file;
    std::string environmentVariable;
};

struct ResolvedKey {
    std::string key;    // empty: no key, the check is off
    std::string error;  // non-empty: the source named could not be used
};

ResolvedKey resolveKey(const KeySource& source);

}  // namespace backend
