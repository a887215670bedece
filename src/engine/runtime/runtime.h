#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/pointer_input.h"
#include "engine/core/world.h"
#include "engine/erase/erase_activity.h"
#include "engine/erase/stroke_on_widgets.h"
#include "engine/i18n/localization.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/device_info.h"

namespace engine {

class AudioOutput;
class PreferenceStore;
class HttpClient;
class UiSystem;

// Everything the engine runs a game with, one per process. Owns its services and
// provides them to the scene through world.services(); the game's static front
// doors reach it only through the seam the assembly installs (static_seam.h).
class Runtime {
    // Two would share the process's log and one data folder's store: a fault of the
    // assembly, refused in every build. First of the members, so that a runtime that
    // fails to start lets the next one start.
    class OnlyOne {
    public:
        OnlyOne();
        ~OnlyOne();
        OnlyOne(const OnlyOne&) = delete;
        OnlyOne& operator=(const OnlyOne&) = delete;

    private:
        static bool running_;
    };
    OnlyOne onlyOne_;

public:
    struct Options {
        std::string dataDir;
        std::string logFile;  // opened before the store, so that none of its messages miss it
        bool headless = true;
        double fixedStep = 0;  // 0: the frontend measures frame time
        BuildSettings settings;
        DeviceInfo device;
        // While HTTP requests are in flight, fixed-step frames wait for real
        // time to catch up, so that time-outs and answers meet game time as on
        // a device. Off only for measurements of the frame itself.
        bool paceFixedStepWhileRequestsInFlight = true;
    };

    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // One frame: input, clock, scene. measuredDt is ignored in fixed-step mode.
    void frame(double measuredDt = 0);

    // HTTP requests not yet finished; 0 when none was ever made.
    std::size_t requestsInFlight() const;
    // For the exit: blocks until the requests in flight have finished (each
    // ends by its own time-out) or the limit passes; true when all finished.
    bool finishRequestsInFlight(std::chrono::milliseconds limit);

    const Options& options() const { return options_; }
    const BuildSettings& settings() const { return options_.settings; }
    const DeviceInfo& device() const { return options_.device; }
    bool headless() const { return options_.headless; }

    Log log;
    Clock clock;
    World world{clock};
    PointerInput pointer;
    Camera camera;
    Localization localization;
    EraseActivity erasing;
    PreferenceStore& prefs() { return *prefs_; }
    HttpClient& http();
    // Sound; silent (but keeping account of what plays) unless the assembly installs a device.
    AudioOutput& audio();
    void setAudio(std::unique_ptr<AudioOutput> output);

    // Hooks the frontend and platform adapters fill in.
    std::function<void(const std::string&)> openLink;  // hands a link to the desktop
    std::function<bool()> networkReachable = [] { return true; };

private:
    void paceToRealTime();
    void provideServices();

    Options options_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AudioOutput> audio_;
    StrokeOnWidgets strokeOnWidgets_;
    std::chrono::steady_clock::time_point lastStoreCheckpoint_{};
    bool pacing_ = false;
    std::chrono::steady_clock::time_point paceStartReal_{};
    double paceStartGame_ = 0;
};

}  // namespace engine
