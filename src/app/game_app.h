#pragma once

#include <atomic>
#include <string>

#include "app/command_line.h"
#include "app/shipped_files.h"

// Runs the game until the window closes, --run-seconds is reached or stop is set.
// Returns the process exit status.
int runGame(const CommandLine& commandLine, const std::atomic<bool>& stop);
