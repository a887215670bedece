#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/device_info.h"
#include "engine/platform/reachability.h"
#include "engine/runtime/static_entry_seam.h"
#include "game/catalogue_aside.h"
#include "game/level_catalogue.h"

namespace engine {
class AudioOutput;
class Runtime;
template <class T>
class ServiceInstallation;
}  // namespace engine
class AdMediationSdk;
class AnalyticsSdk;
class Haptics;
class StoreReviewService;
class LevelFileWatch;

// The outside services the game talks to. An empty maker stands for the desktop's own:
// the sound device (none without a window), the log-line haptics, the simulated
// analytics library, the simulated ad network and the simulated store review.
struct GameAdapters {
    template <class T>
    using Maker = std::function<std::unique_ptr<T>(engine::Runtime&)>;

    Maker<engine::AudioOutput> audio;  // may make none: the game then goes on silent
    Maker<Haptics> haptics;
    Maker<AnalyticsSdk> analytics;
    Maker<AdMediationSdk> adNetwork;
    Maker<StoreReviewService> storeReview;
};

// What one run of the game is made of.
struct GameRun {
    std::string dataDir;
    std::string settingsFile;  // read unless settings are given
    std::optional<engine::BuildSettings> settings;
    std::string logFile;      // "": stderr
    bool captureLog = false;  // kept for reading and off stderr
    bool headless = false;
    double fixedStep = 0;                                       // 0: frame time is measured
    std::optional<engine::DeviceInfo> device;                   // language and region; else the desktop locale's
    bool offline = false;                                       // else the network's reachability is watched
    std::function<engine::NetworkReachability()> reachability;  // how it is probed; empty: the system's tables
    std::string contentDir;                                     // "": the shipped data, or the one of the level file
    // The levels: one watched file, else a given list, else every file of levelsDir
    // ("": the content's levels folder).
    std::string levelFile;
    std::optional<std::vector<LoadedLevel>> levels;
    std::string levelsDir;
    std::chrono::milliseconds levelWatchInterval{200};
    GameAdapters adapters;
};

// Builds the game the way it ships: settings, log, device identifier, the store,
// translations, the rule set and catalogue, the adapters and the scene. main and the
// tests both run it; a test swaps adapters only.
class GameAssembly {
public:
    // The game, or one line for the command line when the run cannot start.
    using Opened = engine::Result<std::unique_ptr<GameAssembly>>;

    // Settings, data folder, log, device identifier and store.
    static Opened open(GameRun run);
    // open, then the translations and the catalogue's reading: all that comes before a window.
    static Opened prepare(GameRun run);

    struct Key {
    private:
        friend class GameAssembly;
        Key() = default;
    };
    GameAssembly(Key, GameRun run);
    ~GameAssembly();
    GameAssembly(const GameAssembly&) = delete;
    GameAssembly& operator=(const GameAssembly&) = delete;

    void loadTranslations();
    // A given list in place of the run's level source; before buildCatalogue.
    void chooseLevels(std::vector<LoadedLevel> levels);
    // The level folder is read beside the frames (the loading bar does not need it); a given
    // list or a previewed file is in at once. How many levels it holds is logged when it is in.
    void buildCatalogue();
    // Sound, the other adapters, then the scene. onLevelReloaded runs when a watched
    // level file is put in place again (a window forgets the pictures it holds).
    void start(std::function<void()> onLevelReloaded = {});

    engine::Runtime& runtime() { return *runtime_; }
    const GameRun& run() const { return run_; }
    // Swappable until start.
    GameAdapters& adapters() { return run_.adapters; }
    const std::string& contentDir() const { return contentDir_; }
    // Waits for the catalogue: for what needs it at once.
    std::vector<LoadedLevel>& catalogue() { return catalogue_->levels(); }
    bool started() const { return started_; }

    Haptics* haptics() const { return haptics_.get(); }
    AnalyticsSdk* analytics() const { return analytics_.get(); }
    AdMediationSdk* adNetwork() const { return adNetwork_.get(); }

private:
    engine::Result<void> openStore();
    void installAdapters();

    GameRun run_;
    std::string contentDir_;
    // Declared in the order they are made: each outlives what was made after it.
    std::unique_ptr<engine::ReachabilityMonitor> reachability_;
    // The game's static entry points reach runtime_ through this for as long as the game
    // runs, its scene's teardown included: so it is declared first and goes after it.
    std::optional<engine::StaticEntrySeam::Installation> staticEntries_;
    std::unique_ptr<engine::Runtime> runtime_;
    ComponentRegistry registry_;
    std::shared_ptr<CatalogueAside> catalogue_ = CatalogueAside::ready({});
    std::string levelFault_;
    std::unique_ptr<LevelFileWatch> levelWatch_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<engine::ServiceInstallation<Haptics>> hapticsInstalled_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<engine::ServiceInstallation<AnalyticsSdk>> analyticsInstalled_;
    std::unique_ptr<AdMediationSdk> adNetwork_;
    std::unique_ptr<engine::ServiceInstallation<AdMediationSdk>> adNetworkInstalled_;
    std::unique_ptr<StoreReviewService> storeReview_;
    std::unique_ptr<engine::ServiceInstallation<StoreReviewService>> storeReviewInstalled_;
    bool started_ = false;
};
