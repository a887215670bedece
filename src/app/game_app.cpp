#include "app/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/busy_folder_notice.h"
#include "app/game_assembly.h"
#include "app/option_files.h"
#include "devtools/autoplay.h"
#include "engine/core/log_text.h"
#include "engine/platform/desktop_data_folder_lock.h"
#include "engine/render/sdl_frontend.h"
#include "engine/runtime.h"

namespace fs = std::filesystem;

namespace {
GameRun runOf(const CommandLine& cl) {
    GameRun run;
    run.dataDir = cl.dataDir;
    run.settingsFile = cl.settingsFile;
    run.logFile = cl.logFile;
    run.headless = cl.headless;
    run.fixedStep = cl.fixedDt ? *cl.fixedDt : (cl.headless ? 1.0 / 60.0 : 0.0);
    run.offline = cl.offline;
    run.levelFile = cl.levelFile;
    return run;
}
}  // namespace

int runGame(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    CommandLine cl = commandLine;
    // A designer's try-outs keep away from the player's own progress.
    if (!cl.levelFile.empty() && cl.dataDir == defaultDataDir()) cl.dataDir += "/level-preview";
    if (engine::Result<void> usable = checkOptionFiles(cl); !usable) {
        std::cerr << "rubout: " << engine::escapeForLog(usable.error()) << "\n";
        return 2;
    }
    // Held until the game is over: two games on one folder would write their gift states over each other's.
    engine::DesktopDataFolderLocks locks;
    auto folderLock = locks.lock(cl.dataDir);
    if (!folderLock) {
        std::cerr << "rubout: " << folderLock.error() << "\n";
        if (!cl.headless) showBusyFolderNotice(folderLock.error(), findContentDir(), 5, cl.screenshotFile);
        return 1;
    }
    GameAssembly::Opened opened = GameAssembly::prepare(runOf(cl));
    if (!opened) {
        std::cerr << "rubout: " << engine::escapeForLog(opened.error()) << "\n";
        return 2;
    }
    GameAssembly& game = *opened.value();
    engine::Runtime& rt = game.runtime();
    if (const std::string why = folderLock.value()->unheldBecause(); !why.empty()) rt.log.warning(why);

    std::unique_ptr<engine::SdlFrontend> window;
    if (!cl.headless) {
        std::string why;
        window = engine::SdlFrontend::open("Rubout", game.contentDir(), why);
        if (!window) {
            std::cerr << "rubout: " << why << "; to play without a window use --headless\n";
            return 2;
        }
        if (!cl.screenshotFile.empty()) window->keepFramesForScreenshots();
    }
    game.start([&window] {
        if (window) window->reloadPictures();
    });

    std::unique_ptr<Autoplay> bot;
    if (cl.autoplayLevels) {
        // The bot keeps the links it follows in the log: a bot run opens no browser.
        Autoplay::Options options{*cl.autoplayLevels, window != nullptr};
        options.forShots = window != nullptr && !cl.shotsDir.empty();
        bot = std::make_unique<Autoplay>(rt, options);
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Without vsync (or when nothing was presented) the loop waits for the next tick.
    const auto tick = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    auto nextTick = last + tick;
    int status = 0;
    while (!stop) {
        if (cl.runSeconds && rt.clock.time() >= *cl.runSeconds) break;
        if (bot) {
            if (bot->finished()) {
                status = bot->exitCode();
                if (status != 0) std::cerr << "rubout: autoplay: " << engine::escapeForLog(bot->failure()) << "\n";
                break;
            }
            bot->beforeFrame();
        }
        if (window) {
            if (!window->pumpEvents(rt)) break;
            auto now = Clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            rt.frame(dt);
            const bool presented = window->draw(rt);
            if (bot && !cl.shotsDir.empty())
                if (std::optional<std::string> shot = bot->takeShotRequest())
                    if (!window->saveScreenshot((fs::path(cl.shotsDir) / (*shot + ".png")).string())) status = 2;
            const auto after = Clock::now();
            if (!(presented && window->pacedByDisplay())) std::this_thread::sleep_until(nextTick);
            // A frame that ran long starts the ticks again from now instead of rushing to catch up.
            nextTick = std::max(nextTick + tick, after);
        } else {
            rt.frame();
        }
    }
    if (window && !cl.screenshotFile.empty()) {
        if (window->saveScreenshot(cl.screenshotFile)) {
            rt.log.info("screenshot saved to " + cl.screenshotFile);
        } else {
            std::cerr << "rubout: the screenshot could not be saved to " << cl.screenshotFile << "\n";
            if (status == 0) status = 2;  // a failed autoplay keeps its own status
        }
    }
    // No record is lost to the exit: the requests in flight get their time
    // (5 seconds each at most) once the window is gone.
    window.reset();
    rt.finishRequestsInFlight(std::chrono::seconds(6));
    return status;
}
