#pragma once

#include <string>

#include "app/command_line.h"
#include "engine/core/result.h"

// Files that the command line names for writing, checked before the game
// starts: fails with the one-line reason to refuse them.
// A log file must not be a pipe nobody reads (opening it would block for ever)
// nor a folder; a screenshot may only replace a PNG.
engine::Result<void> checkOptionFiles(const CommandLine& commandLine);
