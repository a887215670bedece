/*
 * Runs a command through the shell and reads its output to the end before pclose waits for the
 * exit and yields the status.
 */
#include "support/process_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

ProcessResult runCommand(const std::string& command) {
    ProcessResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    // With no pipe the result keeps status -1 and an empty output.
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
