/*
 * Sends each log line to memory, a file and stderr, whichever are switched on. The level methods
 * all go through write(), which builds the prefixed, escaped text first and takes the mutex only
 * to hand it out. One atomic pointer, shared by the process, names the current log: setCurrent()
 * sets it and the destructor clears it.
 */
#include "engine/core/log.h"

#include "engine/core/log_text.h"

#include <atomic>
#include <iostream>
#include <string_view>

namespace engine {

namespace {
// Read by the worker threads as they log; set by the main thread.
std::atomic<Log*> currentLog{nullptr};

const char* prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Warning: return "warning: ";
        case Log::Level::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

Log::Log() = default;

Log::~Log() {
    Log* self = this;
    // Clears the pointer only while it still names this log, so destroying an older log leaves a
    // newer current one in place.
    currentLog.compare_exchange_strong(self, nullptr);
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    file_.open(path, std::ios::app);
    if (!file_) return false;
    // The file takes over from stderr; setEchoToStderr(true) after this call gives both.
    toStderr_ = false;
    return true;
}

void Log::setEchoToStderr(bool on) {
    std::lock_guard lock(mutex_);
    toStderr_ = on;
}

void Log::setCapture(bool on) {
    std::lock_guard lock(mutex_);
    capture_ = on;
}

std::vector<std::string> Log::captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

void Log::clearCaptured() {
    std::lock_guard lock(mutex_);
    captured_.clear();
}

void Log::info(std::string_view line) { write(Level::Info, line); }
void Log::warning(std::string_view line) { write(Level::Warning, line); }
void Log::error(std::string_view line) { write(Level::Error, line); }

void Log::write(Level level, std::string_view line) {
    // Many lines carry text from outside: escaped here, none can break into two or hide one.
    std::string text = std::string(prefix(level)) + escapeForLog(line);
    std::lock_guard lock(mutex_);
    if (capture_) captured_.push_back(text);
    if (file_.is_open()) {
        file_ << text << '\n';
        file_.flush();
    }
    if (toStderr_) std::cerr << text << '\n';
}

Log& Log::current() {
    if (Log* log = currentLog.load()) return *log;
    static Log fallback;  // only before an engine exists, e.g. while parsing the command line
    return fallback;
}

void Log::setCurrent(Log* log) { currentLog.store(log); }

void writeCapturedLines(Log& log, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string_view text = line;
        Log::Level level = Log::Level::Info;
        for (Log::Level marked : {Log::Level::Warning, Log::Level::Error}) {
            const std::string_view mark = prefix(marked);
            if (!text.starts_with(mark)) continue;
            level = marked;
            // write() puts the prefix back, so "warning: low" is passed on as a Warning with the
            // text "low". Escapes made at capture are printable ASCII and go through unchanged.
            text.remove_prefix(mark.size());
            break;
        }
        log.write(level, text);
    }
}

}  // namespace engine
