#pragma once

#include <atomic>
#include <memory>

#include "app/game_session.h"

// Drives a session until it ends or stop is set, and returns the exit status.
// On the desktop this is a loop of its own; in a browser each frame runs from
// the page's animation frame and control goes back to the page in between.
int driveFrames(std::unique_ptr<GameSession> session, const std::atomic<bool>& stop);
