#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The real rubout-backend executable as a child process, its output going to
// outputPrefix + ".out" and ".err". The environment is the test's own without
// any RUBOUT_BACKEND_* variable, plus the ones given. The destructor stops and reaps it.
class BackendProcess {
public:
    BackendProcess(const std::vector<std::string>& args, const std::string& outputPrefix,
                   const std::map<std::string, std::string>& environment = {});
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Waits for the port file; the port, or nothing when the process did not get that far.
    std::optional<int> waitForPort(const std::string& portFile,
                                   std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Sends the signal and waits for the exit. The exit status, or nothing on
    // a time-out or a death by signal.
    std::optional<int> stop(int signal, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Waits for an exit of its own. The exit status, or nothing.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(5));

    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    std::string outPath_;
    std::string errPath_;
};

// Runs the executable to its end; its exit status (-1 if it did not end by
// itself) and what it printed.
struct FinishedRun {
    int status = -1;
    std::string out;
    std::string err;
};
FinishedRun runBackendToEnd(const std::vector<std::string>& args, const std::string& outputPrefix);
