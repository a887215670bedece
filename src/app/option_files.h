#pragma once

#include <string>

#include "app/command_line.h"

// Files that the command line names for writing, checked before the game
// starts: the one-line reason to refuse them, or "" when they are fine.
// A log file must not be a pipe nobody reads (opening it would block for ever)
// nor a folder; a screenshot may only replace a PNG.
std::string refusedOptionFiles(const CommandLine& commandLine);
