/*
 * Runs one game on a locked data folder and gives the exit status: 1 when the lock is refused, 2
 * when the session cannot open, else what driveFrames returns.
 */
#include "app/game_app.h"

#include <iostream>

#include "app/frame_loop.h"
#include "app/game_session.h"
#include "app/shipped_files.h"
#include "engine/core/log_text.h"
#include "engine/platform/desktop_data_folder_locks.h"
#include "screens/busy_folder_notice.h"

int runGame(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    // Comes before the lock, which is taken on the dataDir of this result.
    const CommandLine cl = GameSession::withPreviewFolder(commandLine);
    // Held until the game is over: two games on one folder would write their gift states over each other's.
    engine::DesktopDataFolderLocks locks;
    auto folderLock = locks.lock(cl.dataDir);
    if (!folderLock) {
        std::cerr << "rubout: " << folderLock.error() << "\n";
        // A headless run gets the line on stderr only.
        if (!cl.headless) showBusyFolderNotice(folderLock.error(), findContentDir(), 5, cl.screenshotFile);
        return 1;
    }
    auto session = GameSession::open(cl, std::move(folderLock).value());
    if (!session) {
        std::cerr << "rubout: " << engine::escapeForLog(session.error()) << "\n";
        return 2;
    }
    return driveFrames(std::move(session).value(), stop);
}
