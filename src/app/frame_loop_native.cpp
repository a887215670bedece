/*
 * Runs frames in a blocking loop, then returns the session's finish status.
 */
#include "app/frame_loop.h"

int driveFrames(std::unique_ptr<GameSession> session, const std::atomic<bool>& stop) {
    while (!stop && session->frame()) session->waitForNextTick();
    return session->finish();
}
