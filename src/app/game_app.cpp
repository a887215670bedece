#include "app/game_app.h"

#include <iostream>

#include "app/frame_loop.h"
#include "app/game_session.h"
#include "engine/core/log_text.h"

int runGame(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    auto session = GameSession::open(commandLine);
    if (!session) {
        std::cerr << "rubout: " << engine::escapeForLog(session.error()) << "\n";
        return 2;
    }
    return driveFrames(std::move(session).value(), stop);
}
