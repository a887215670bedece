#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "app/command_line.h"
#include "engine/core/result.h"
#include "engine/platform/data_folder_lock.h"

class Autoplay;
class GameAssembly;
namespace engine {
class SdlFrontend;
}

// One run of the game, frame by frame, for whichever loop drives it.
class GameSession {
public:
    // Opens the store, the settings and the window; the error is for the command line.
    // The folder lock is held for the session's whole life.
    static engine::Result<std::unique_ptr<GameSession>> open(const CommandLine& commandLine,
                                                             std::unique_ptr<engine::DataFolderLock> folderLock);
    // A designer's try-outs keep away from the player's own progress.
    static CommandLine withPreviewFolder(CommandLine cl);
    // Only open() can make the key, so a session is always an opened one.
    class Key {
        friend class GameSession;
        Key() = default;
    };
    GameSession(Key, CommandLine commandLine);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame: input, the scene, drawing. False once the run is over.
    bool frame();
    // Where nothing paces the frames (no vsync, nothing presented), waits for the next tick.
    void waitForNextTick();
    // Requests still on their way to the servers (a loop that cannot wait gives them frames).
    std::size_t requestsInFlight() const;
    // Saves the asked-for screenshot and lets the requests in flight finish; the exit status.
    int finish();

private:
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<engine::DataFolderLock> folderLock_;  // first: let go of last
    CommandLine cl_;
    std::unique_ptr<GameAssembly> game_;
    std::unique_ptr<engine::SdlFrontend> window_;
    std::unique_ptr<Autoplay> bot_;
    Clock::time_point last_;
    Clock::time_point nextTick_;
    bool presented_ = false;
    int status_ = 0;
    bool shotLost_ = false;
};
