/*
 * Starts the backend with posix_spawn, sends its two output streams to files, and polls for its
 * port file or its exit. pid_ carries the state: it is positive while there is a child to reap and
 * -1 once waitpid has collected it. The waiting methods keep to that rule, so a process number is
 * not signalled or waited for after the system may have given it to another process. Output is
 * read back from the files, so it can be looked at while the child runs as well as after its end.
 */
#include "backend_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        // 15 is the length of the prefix, so every variable that starts with it is dropped and the
        // caller's own settings cannot leak into the child.
        if (std::strncmp(*entry, "RUBOUT_BACKEND_", 15) != 0) entries.emplace_back(*entry);
    }
    for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into the given strings, so the vector must stay alive and unchanged until the
// spawn is done. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<int> exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    return std::nullopt;
}

}  // namespace

BackendProcess::BackendProcess(const std::vector<std::string>& args, const std::string& outputPrefix,
                               const std::map<std::string, std::string>& environment)
    : outPath_(outputPrefix + ".out"), errPath_(outputPrefix + ".err") {
    std::vector<std::string> argv{RUBOUT_BACKEND};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = childEnvironment(environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets that value and not errno.
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
    }
}

BackendProcess::~BackendProcess() {
    if (pid_ <= 0) return;
    // stop gives nothing both on a time-out and on a death by signal. pid_ tells them apart: it is
    // still positive only when the child was not reaped, and only then is SIGKILL needed.
    if (!stop(SIGTERM, 3s) && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::optional<int> BackendProcess::waitForPort(const std::string& portFile, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::ifstream in(portFile);
        int port = 0;
        // A file that is missing or still empty fails the read, and the loop tries again.
        if (in >> port && port > 0) return port;
        int status = 0;
        // A child that has already ended will not write a port, so waiting stops early. It is
        // reaped here, and a later stop or waitForExit gives nothing.
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

std::optional<int> BackendProcess::stop(int signal, std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    ::kill(pid_, signal);
    return waitForExit(limit);
}

std::optional<int> BackendProcess::waitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, so the loop can keep to its deadline.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return exitStatusOf(status);
        }
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

std::string BackendProcess::out() const { return readFile(outPath_); }
std::string BackendProcess::err() const { return readFile(errPath_); }

FinishedRun runBackendToEnd(const std::vector<std::string>& args, const std::string& outputPrefix) {
    BackendProcess process(args, outputPrefix);
    FinishedRun run;
    // On a time-out the status stays -1, and the destructor stops the child as the function
    // returns.
    if (const auto status = process.waitForExit()) run.status = *status;
    run.out = process.out();
    run.err = process.err();
    return run;
}
