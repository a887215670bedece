#pragma once

#include <string>

// Runs a shell command line, standard error folded into the output.
struct ProcessResult {
    int status = -1;  // the exit status, -1 when it did not exit normally
    std::string output;
};

ProcessResult runCommand(const std::string& command);
