/*
 * Writes prefixed lines through one shared helper; a single mutex covers stdout and stderr, held
 * from prefix to flush.
 */
#include "console_log.h"

#include <cstdio>

namespace backend {

namespace {

// Takes no lock itself: callers hold mutex_, or the three writes of two threads could interleave.
void writeLine(std::FILE* out, std::string_view prefix, std::string_view line) {
    std::fwrite(prefix.data(), 1, prefix.size(), out);
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    // Scripts and tests read the log while the server runs.
    std::fflush(out);
}

}  // namespace

void ConsoleLog::info(std::string_view line) {
    std::lock_guard lock(mutex_);
    writeLine(stdout, "", line);
}

void ConsoleLog::warning(std::string_view line) {
    std::lock_guard lock(mutex_);
    writeLine(stdout, "warning: ", line);
}

void ConsoleLog::error(std::string_view line) {
    std::lock_guard lock(mutex_);
    writeLine(stderr, "error: ", line);
}

}  // namespace backend
