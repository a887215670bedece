#pragma once

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: plain lines to stderr or to a file. Tests can also capture
// the lines in memory. Thread-safe because the HTTP and analytics workers log too.
class Log {
public:
    enum class Level { Info, Warning, Error };

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Send lines to a file instead of stderr. Returns false (and keeps stderr) when it cannot be opened.
    bool openFile(const std::string& path);
    void setEchoToStderr(bool on);
    void setCapture(bool on);
    std::vector<std::string> captured() const;
    void clearCaptured();

    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);
    void write(Level level, std::string_view line);

    // The log of the running engine, or a stderr fallback when none is running.
    static Log& current();
    static void setCurrent(Log* log);

private:
    mutable std::mutex mutex_;
    std::ofstream file_;
    bool toStderr_ = true;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

// Writes lines that another log captured (prefix and all) at the level they were written with.
void writeCapturedLines(Log& log, const std::vector<std::string>& lines);

// Shorthands for game code.
inline void logInfo(std::string_view line) { Log::current().info(line); }
inline void logWarning(std::string_view line) { Log::current().warning(line); }
inline void logError(std::string_view line) { Log::current().error(line); }

}  // namespace engine
