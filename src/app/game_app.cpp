#include "app/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/game_scene.h"
#include "app/level_watch.h"
#include "app/option_files.h"
#include "devtools/autoplay.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/platform/device_id.h"
#include "engine/platform/reachability.h"
#include "engine/render/sdl_frontend.h"
#include "engine/runtime.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "platform/analytics_sdk_desktop.h"
#include "platform/haptics.h"
#include "platform/simulated_ad_network.h"

namespace fs = std::filesystem;

namespace {
fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Next to the binary (the build tree links the data in), else in the share
// folder of an installed one; never a path of the tree it was built from.
fs::path findShipped(const std::string& relative) {
    const fs::path installed = executableDir() / ".." / "share" / "rubout";
    for (const fs::path& base : {executableDir(), installed}) {
        std::error_code ec;
        if (fs::exists(base / relative, ec)) return fs::weakly_canonical(base / relative, ec);
    }
    return (installed / relative).lexically_normal();
}
}  // namespace

std::string findContentDir() { return findShipped("data").string(); }
std::string findShippedSettings() { return findShipped("config/settings.json").string(); }

int runGame(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    CommandLine cl = commandLine;
    // A designer's try-outs keep away from the player's own progress.
    if (!cl.levelFile.empty() && cl.dataDir == defaultDataDir()) cl.dataDir += "/level-preview";
    if (engine::Result<void> usable = checkOptionFiles(cl); !usable) {
        std::cerr << "rubout: " << usable.error() << "\n";
        return 2;
    }
    auto settings = engine::loadBuildSettings(cl.settingsFile);
    if (!settings) {
        std::cerr << "rubout: " << settings.error() << "\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(cl.dataDir, ec);
    if (ec) {
        std::cerr << "rubout: cannot create the data folder " << cl.dataDir << ": " << ec.message() << "\n";
        return 2;
    }

    engine::Runtime::Options options;
    options.dataDir = cl.dataDir;
    options.logFile = cl.logFile;
    options.headless = cl.headless;
    options.fixedStep = cl.fixedDt ? *cl.fixedDt : (cl.headless ? 1.0 / 60.0 : 0.0);
    options.settings = settings->settings;
    options.device = engine::DeviceInfo::fromEnvironment();

    // The log goes to its file before anything else writes to it.
    engine::Log early;
    if (!cl.logFile.empty() && !early.openFile(cl.logFile)) {
        std::cerr << "rubout: cannot write the log file " << cl.logFile << "\n";
        return 2;
    }
    engine::Log::setCurrent(&early);
    options.device.deviceId = engine::loadOrCreateDeviceId(cl.dataDir);
    engine::Log::setCurrent(nullptr);

    // Made before the runtime so that it outlives everything that asks it.
    std::unique_ptr<engine::ReachabilityMonitor> reachability;
    if (!cl.offline) reachability = std::make_unique<engine::ReachabilityMonitor>();

    engine::Runtime rt(std::move(options));
    for (auto& w : settings->warnings) rt.log.warning("settings file " + cl.settingsFile + ": " + w);
    if (cl.offline) rt.networkReachable = [] { return false; };
    else rt.networkReachable = [&reachability] { return reachability->reachable(); };

    std::string contentDir = cl.levelFile.empty() ? findContentDir() : contentDirOfLevelFile(cl.levelFile);
    if (auto loaded = rt.localization.loadFolder((fs::path(contentDir) / "i18n").string()); !loaded)
        rt.log.error(loaded.error());

    ComponentRegistry registry;
    registerGameComponents(registry);
    std::string levelFault;
    std::vector<LoadedLevel> catalogue =
        cl.levelFile.empty()
            ? withPlayableRules(loadLevelCatalogue((fs::path(contentDir) / "levels").string(), contentDir, registry))
            : loadWatchedLevel(cl.levelFile, levelFault);
    std::unique_ptr<LevelFileWatch> levelWatch;
    if (!cl.levelFile.empty()) levelWatch = std::make_unique<LevelFileWatch>(cl.levelFile, contentDir);
    rt.log.info("level catalogue: " + std::to_string(catalogue.size()) + " levels");

    std::unique_ptr<engine::SdlFrontend> window;
    if (!cl.headless) {
        std::string why;
        window = engine::SdlFrontend::open("Rubout", contentDir, why);
        if (!window) {
            std::cerr << "rubout: " << why << "; to play without a window use --headless\n";
            return 2;
        }
        if (!cl.screenshotFile.empty()) window->keepFramesForScreenshots();
        std::string noSound;
        if (auto audio = engine::SdlMixerAudio::open(noSound)) rt.setAudio(std::move(audio));
        else rt.log.warning("audio: no sound device could be opened (" + noSound + "); the game goes on silent");
    }

    // Desktop stand-ins for the device's haptics and analytics library.
    DesktopHaptics haptics;
    HapticsInstallation hapticsInstalled(haptics);
    SimulatedAnalyticsSdk analytics(SimulatedAnalyticsSdk::optionsFor(rt));
    AnalyticsInstallation analyticsInstalled(analytics);
    SimulatedAdNetwork adNetwork(rt, SimulatedAdNetwork::optionsFor(rt));
    AdMediationInstallation adNetworkInstalled(adNetwork);

    rt.world.setSceneBuilder([&](engine::World& w) {
        assembleGameScene(w, catalogue);
        if (levelWatch)
            addLevelReloader(w, *levelWatch, catalogue, levelFault, [&window] {
                if (window) window->reloadPictures();
            });
    });
    rt.world.loadScene();

    std::unique_ptr<Autoplay> bot;
    if (cl.autoplayLevels) {
        // The bot keeps the links it follows in the log: a bot run opens no browser.
        bot = std::make_unique<Autoplay>(rt, Autoplay::Options{*cl.autoplayLevels, window != nullptr});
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
                if (status != 0) std::cerr << "rubout: autoplay: " << bot->failure() << "\n";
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
