#pragma once

// Counts the calls through which SQLite's unix layer changes files (creating
// opens, writes, truncations, removals, syncs) and kills the process with
// SIGKILL at a chosen one: just before it is made, or just after it returned.
namespace killharness {

enum class When { Before, After };

// Installs the counting in this process; 0 counts without ever killing.
void armTripwire(long killAtCall, When when);
// Calls counted so far.
long writeCallsSoFar();

}  // namespace killharness
