#pragma once

#include <atomic>
#include <string>

#include "app/command_line.h"

// Where the shipped data (levels, art, translations) and settings are.
std::string findContentDir();
std::string findShippedSettings();

// Runs the game until the window closes, --run-seconds is reached or stop is set.
// Returns the process exit status.
int runGame(const CommandLine& commandLine, const std::atomic<bool>& stop);
