#include "app/game_session.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/game_assembly.h"
#include "app/option_files.h"
#include "app/shipped_files.h"
#include "devtools/autoplay.h"
#include "engine/core/log_text.h"
#include "engine/platform/build_settings.h"
#include "engine/render/sdl_frontend.h"
#include "engine/runtime/runtime.h"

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

// Without vsync (or when nothing was presented) the loop waits for the next tick.
const auto kTick =
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
}  // namespace

GameSession::GameSession(Key, CommandLine commandLine) : cl_(std::move(commandLine)) {}

GameSession::~GameSession() = default;

CommandLine GameSession::withPreviewFolder(CommandLine cl) {
    if (!cl.levelFile.empty() && cl.dataDir == defaultDataDir()) cl.dataDir += "/level-preview";
    return cl;
}

engine::Result<std::unique_ptr<GameSession>> GameSession::open(const CommandLine& commandLine,
                                                               std::unique_ptr<engine::DataFolderLock> folderLock) {
    auto session = std::make_unique<GameSession>(Key{}, withPreviewFolder(commandLine));
    session->folderLock_ = std::move(folderLock);
    CommandLine& cl = session->cl_;
    // A host's settings are outside input: when they cannot be used the game starts on its own.
    std::string hostSettingsProblem;
    if (!cl.hostSettingsFile.empty()) {
        if (auto host = engine::loadBuildSettings(cl.hostSettingsFile); host) cl.settingsFile = cl.hostSettingsFile;
        else hostSettingsProblem = host.error();
    }
    if (engine::Result<void> usable = checkOptionFiles(cl); !usable) return usable.failure();
    GameAssembly::Opened opened = GameAssembly::prepare(runOf(cl));
    if (!opened) return opened.failure();
    session->game_ = std::move(opened).value();
    GameAssembly& game = *session->game_;
    engine::Runtime& rt = game.runtime();
    if (session->folderLock_)
        if (const std::string why = session->folderLock_->unheldBecause(); !why.empty()) rt.log.warning(why);
    if (!hostSettingsProblem.empty())
        rt.log.error("host settings not used (" + hostSettingsProblem + "); starting with " + cl.settingsFile);

    if (!cl.headless) {
        engine::Result<std::unique_ptr<engine::SdlFrontend>> window =
            engine::SdlFrontend::open("Rubout", game.contentDir());
        if (!window) return engine::Failure{window.error() + "; to play without a window use --headless"};
        session->window_ = std::move(window).value();
        if (!cl.screenshotFile.empty()) session->window_->keepFramesForScreenshots();
    }
    game.start([window = session->window_.get()] {
        if (window) window->reloadPictures();
    });
    if (cl.autoplayLevels) {
        // The bot keeps the links it follows in the log: a bot run opens no browser.
        Autoplay::Options options{*cl.autoplayLevels, session->window_ != nullptr};
        options.forShots = session->window_ != nullptr && !cl.shotsDir.empty();
        session->bot_ = std::make_unique<Autoplay>(rt, options);
    }
    session->last_ = Clock::now();
    session->nextTick_ = session->last_ + kTick;
    return session;
}

bool GameSession::frame() {
    engine::Runtime& rt = game_->runtime();
    if (cl_.runSeconds && rt.clock.time() >= *cl_.runSeconds) return false;
    if (bot_) {
        if (bot_->finished()) {
            status_ = bot_->exitCode();
            // A frame the run was asked to keep and could not is a failed run too.
            if (status_ == 0 && shotLost_) status_ = 2;
            if (status_ != 0) std::cerr << "rubout: autoplay: " << engine::escapeForLog(bot_->failure()) << "\n";
            return false;
        }
        bot_->beforeFrame();
    }
    if (!window_) {
        rt.frame();
        return true;
    }
    if (!window_->pumpEvents(rt.world)) return false;
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    rt.frame(dt);
    presented_ = window_->draw(rt.world);
    if (bot_ && !cl_.shotsDir.empty())
        if (std::optional<std::string> shot = bot_->takeShotRequest())
            if (!window_->saveScreenshot((fs::path(cl_.shotsDir) / (*shot + ".png")).string())) shotLost_ = true;
    return true;
}

void GameSession::waitForNextTick() {
    if (!window_) return;
    const auto after = Clock::now();
    if (!(presented_ && window_->pacedByDisplay())) std::this_thread::sleep_until(nextTick_);
    // A frame that ran long starts the ticks again from now instead of rushing to catch up.
    nextTick_ = std::max(nextTick_ + kTick, after);
}

std::size_t GameSession::requestsInFlight() const { return game_->runtime().requestsInFlight(); }

int GameSession::finish() {
    engine::Runtime& rt = game_->runtime();
    if (window_ && !cl_.screenshotFile.empty()) {
        if (window_->saveScreenshot(cl_.screenshotFile)) {
            rt.log.info("screenshot saved to " + cl_.screenshotFile);
        } else {
            std::cerr << "rubout: the screenshot could not be saved to " << cl_.screenshotFile << "\n";
            if (status_ == 0) status_ = 2;  // a failed autoplay keeps its own status
        }
    }
    // No record is lost to the exit: the requests in flight get their time
    // (5 seconds each at most) once the window is gone.
    window_.reset();
    rt.finishRequestsInFlight(std::chrono::seconds(6));
    return status_;
}
