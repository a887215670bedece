#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/game_scene.h"
#include "devtools/autoplay.h"
#include "platform/open_link_policy.h"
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

// Next to an installed binary first, then the source tree it was built from.
fs::path findShipped(const std::string& relative) {
    for (fs::path base : {executableDir() / "..", executableDir(), fs::path(RUBOUT_SOURCE_DIR)}) {
        std::error_code ec;
        if (fs::exists(base / relative, ec)) return fs::weakly_canonical(base / relative, ec);
    }
    return fs::path(RUBOUT_SOURCE_DIR) / relative;
}
}  // namespace

std::string findContentDir() { return findShipped("data").string(); }
std::string findShippedSettings() { return findShipped("config/settings.json").string(); }

int runGame(const CommandLine& cl, const std::atomic<bool>& stop) {
    auto settings = engine::loadBuildSettings(cl.settingsFile);
    if (!settings.settings) {
        std::cerr << "rubout: " << settings.error << "\n";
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
    options.headless = cl.headless;
    options.fixedStep = cl.fixedDt ? *cl.fixedDt : (cl.headless ? 1.0 / 60.0 : 0.0);
    options.settings = *settings.settings;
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
    if (!cl.logFile.empty()) rt.log.openFile(cl.logFile);
    for (auto& w : settings.warnings) rt.log.warning("settings file " + cl.settingsFile + ": " + w);
    if (cl.offline) rt.networkReachable = [] { return false; };
    else rt.networkReachable = [&reachability] { return reachability->reachable(); };

    std::string contentDir = findContentDir();
    if (auto err = rt.localization.loadFolder((fs::path(contentDir) / "i18n").string()); !err.empty())
        rt.log.error(err);

    ComponentRegistry registry;
    registerGameComponents(registry);
    std::vector<LoadedLevel> catalogue =
        withPlayableRules(loadLevelCatalogue((fs::path(contentDir) / "levels").string(), contentDir, registry));
    rt.log.info("level catalogue: " + std::to_string(catalogue.size()) + " levels");

    std::unique_ptr<engine::SdlFrontend> window;
    if (!cl.headless) {
        std::string why;
        window = engine::SdlFrontend::open("Rubout", contentDir, why);
        if (!window) {
            std::cerr << "rubout: " << why << "; to play without a window use --headless\n";
            return 2;
        }
    }

    // Desktop stand-ins for the device's haptics and analytics library.
    DesktopHaptics haptics;
    HapticsInstallation hapticsInstalled(haptics);
    SimulatedAnalyticsSdk analytics(SimulatedAnalyticsSdk::optionsFor(rt));
    AnalyticsInstallation analyticsInstalled(analytics);
    SimulatedAdNetwork adNetwork(rt, SimulatedAdNetwork::optionsFor(rt));
    AdMediationInstallation adNetworkInstalled(adNetwork);

    rt.world.setSceneBuilder([&catalogue](engine::World& w) { assembleGameScene(w, catalogue); });
    rt.world.loadScene();

    std::unique_ptr<Autoplay> bot;
    if (cl.autoplayLevels) {
        bot = std::make_unique<Autoplay>(rt, Autoplay::Options{*cl.autoplayLevels, window != nullptr});
        // A bot run opens no browser: the links it follows only reach the log.
        rt.openLink = [&rt](const std::string& link) { rt.log.info("open-link (not opened by the bot): " + printableLink(link)); };
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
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
            window->draw(rt);
            if (bot && !cl.shotsDir.empty())
                if (std::optional<std::string> shot = bot->takeShotRequest())
                    if (!window->saveScreenshot((fs::path(cl.shotsDir) / (*shot + ".png")).string())) status = 2;
            // Vsync paces the loop where the display has it; otherwise sleep to about 60 frames a second.
            auto spent = Clock::now() - now;
            auto budget = std::chrono::microseconds(16'000);
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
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
