#pragma once

#include <mutex>
#include <string_view>

namespace backend {

// One line per event on stdout (errors on stderr), whole lines only even when
// several server threads write at once. Callers never pass keys in.
class ConsoleLog {
public:
    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);

private:
    std::mutex mutex_;
};

}  // namespace backend
