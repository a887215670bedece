/*
 * Builds one run of the game in stages and owns what each stage makes. open sets up the data
 * folder, the log and the runtime; loadTranslations and buildCatalogue add the content, and
 * prepare does all of this in one call; start then installs the adapters and loads the scene. The
 * later stages lean on runtime_ and contentDir_, which openStore sets, so it has to succeed first.
 * A folder of levels may still be loading when the scene is built, which is why the scene gets the
 * shared catalogue_ and not a finished list.
 */
#include "app/game_assembly.h"

#include <filesystem>
#include <system_error>

#include "app/level_watch.h"
#include "app/shipped_files.h"
#include "engine/adapters/ad_mediation_sdk.h"
#include "engine/adapters/analytics_sdk.h"
#include "engine/adapters/haptics.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/core/log.h"
#include "engine/platform/device_id.h"
#include "engine/runtime/runtime.h"
#include "game/level_components.h"
#include "game/level_pictures.h"
#include "platform/device_haptics.h"
#include "platform/simulated_ad_network.h"
#include "platform/simulated_analytics_sdk.h"
#include "platform/simulated_store_review.h"
#include "screens/game_scene.h"

namespace fs = std::filesystem;

namespace {

// A captured run reads every line in one place: the lines written before the store
// existed join its log in the order they came.
void carryOver(const engine::Log& early, engine::Log& log) { engine::writeCapturedLines(log, early.captured()); }

std::vector<LoadedLevel> withPictureFiles(std::vector<LoadedLevel> levels, const std::string& contentDir) {
    for (LoadedLevel& level : levels) level.entry.pictures = levelPictureFiles(level, contentDir);
    return levels;
}

// No device is not a failure: a headless run gets null without a word, a device that will not open
// gets null and a warning.
std::unique_ptr<engine::AudioOutput> soundDevice(engine::Runtime& rt) {
    if (rt.headless()) return nullptr;
    engine::Result<std::unique_ptr<engine::SdlMixerAudio>> audio = engine::SdlMixerAudio::open();
    if (audio) return std::move(audio).value();
    rt.log.warning("audio: no sound device could be opened (" + audio.error() + "); the game goes on silent");
    return nullptr;
}

}  // namespace

// The constructor is public so that make_unique can call it, but only this class can make a Key.
// The registry is filled here because buildCatalogue later copies it into the reading of the
// levels.
GameAssembly::GameAssembly(Key, GameRun run) : run_(std::move(run)) { registerGameComponents(registry_); }

// Runs while the members, the runtime included, are still alive. catalogue_ starts as an empty
// ready catalogue, so there is one to settle even when openStore failed.
GameAssembly::~GameAssembly() { catalogue_->settle(); }

// When the store fails, the half-built game is destroyed on return and only the fault goes out.
GameAssembly::Opened GameAssembly::open(GameRun run) {
    auto game = std::make_unique<GameAssembly>(Key{}, std::move(run));
    if (engine::Result<void> opened = game->openStore(); !opened) return opened.failure();
    return game;
}

// Only open can make this fail; the two steps after it return nothing and log their faults.
GameAssembly::Opened GameAssembly::prepare(GameRun run) {
    Opened opened = open(std::move(run));
    if (!opened) return opened;
    opened.value()->loadTranslations();
    opened.value()->buildCatalogue();
    return opened;
}

engine::Result<void> GameAssembly::openStore() {
    // Held back until the runtime's log exists to take them.
    std::vector<std::string> settingsWarnings;
    engine::BuildSettings settings;
    if (run_.settings) {
        settings = *run_.settings;
    } else {
        auto loaded = engine::loadBuildSettings(run_.settingsFile);
        if (!loaded) return loaded.failure();
        settings = std::move(loaded->settings);
        settingsWarnings = std::move(loaded->warnings);
    }
    // A folder that is already there is no error, and with ec a fault comes back as a value
    // instead of an exception.
    std::error_code ec;
    fs::create_directories(run_.dataDir, ec);
    if (ec) return engine::Failure{"cannot create the data folder " + run_.dataDir + ": " + ec.message()};

    engine::Runtime::Options options;
    options.dataDir = run_.dataDir;
    options.logFile = run_.logFile;
    options.headless = run_.headless;
    options.fixedStep = run_.fixedStep;
    options.settings = std::move(settings);
    options.device = run_.device ? *run_.device : engine::DeviceInfo::fromEnvironment();

    // The log goes to its file before anything else writes to it.
    engine::Log early;
    if (run_.captureLog) {
        early.setEchoToStderr(false);
        early.setCapture(true);
    }
    if (!run_.logFile.empty() && !early.openFile(run_.logFile))
        return engine::Failure{"cannot write the log file " + run_.logFile};
    // The runtime and its log do not exist yet, so early is the current log for this one call. It
    // is a local, so the pointer is taken back straight after.
    engine::Log::setCurrent(&early);
    options.device.deviceId = engine::loadOrCreateDeviceId(run_.dataDir);
    engine::Log::setCurrent(nullptr);

    // Made before the runtime so that it outlives everything that asks it.
    if (!run_.offline)
        reachability_ = run_.reachability ? std::make_unique<engine::ReachabilityMonitor>(run_.reachability)
                                          : std::make_unique<engine::ReachabilityMonitor>();

    runtime_ = std::make_unique<engine::Runtime>(std::move(options));
    staticEntries_.emplace(*runtime_);
    engine::Runtime& rt = *runtime_;
    if (run_.captureLog) {
        rt.log.setEchoToStderr(false);
        rt.log.setCapture(true);
        // Goes before the settings warnings below, so the captured log starts with the earliest
        // lines.
        carryOver(early, rt.log);
    }
    for (auto& w : settingsWarnings) rt.log.warning("settings file " + run_.settingsFile + ": " + w);
    // An offline run made no monitor, so the other branch, which keeps a bare pointer to it, must
    // not be reached then.
    if (run_.offline) rt.networkReachable = [] { return false; };
    else rt.networkReachable = [monitor = reachability_.get()] { return monitor->reachable(); };

    // The first that applies wins: a named content folder, then the one belonging to the level
    // file, then the shipped one.
    contentDir_ = !run_.contentDir.empty()  ? run_.contentDir
                  : !run_.levelFile.empty() ? contentDirOfLevelFile(run_.levelFile)
                                            : findContentDir();
    return {};
}

void GameAssembly::loadTranslations() {
    engine::Runtime& rt = *runtime_;
    // Missing translations are logged and the run goes on.
    if (auto loaded = rt.localization.loadFolder((fs::path(contentDir_) / "i18n").string()); !loaded)
        rt.log.error(loaded.error());
}

void GameAssembly::chooseLevels(std::vector<LoadedLevel> levels) {
    // buildCatalogue asks for the level file first, so one left here would win over the given
    // list.
    run_.levelFile.clear();
    run_.levels = std::move(levels);
}

void GameAssembly::buildCatalogue() {
    if (!run_.levelFile.empty()) {
        // A broken file leaves the catalogue empty; its fault is shown over the game.
        engine::Result<LoadedLevel> watched = loadWatchedLevel(run_.levelFile);
        std::vector<LoadedLevel> levels;
        if (watched) {
            levelFault_.clear();
            levels.push_back(std::move(watched).value());
        } else {
            levelFault_ = watched.error();
            engine::logError("level file broken: " + levelFault_);
        }
        catalogue_ = CatalogueAside::ready(withPictureFiles(std::move(levels), contentDir_));
        // Made for a broken file too: start adds the reloader whenever there is a watch, and hands
        // it the fault.
        levelWatch_ = std::make_unique<LevelFileWatch>(run_.levelFile, contentDir_, run_.levelWatchInterval);
    } else if (run_.levels) {
        // Unlike the watched file above, a given list goes through withPlayableRules first.
        catalogue_ = CatalogueAside::ready(withPictureFiles(withPlayableRules(std::move(*run_.levels)), contentDir_));
        // The list was moved from, so the optional is emptied rather than left holding a hollow
        // list.
        run_.levels.reset();
    } else {
        std::string levelsDir = run_.levelsDir.empty() ? (fs::path(contentDir_) / "levels").string() : run_.levelsDir;
        // The reading keeps copies of what it uses: it may outlive this assembly's members.
        catalogue_ = CatalogueAside::start(
            [levelsDir = std::move(levelsDir), contentDir = contentDir_, registry = registry_](engine::Log& log) {
                // Writes to the log it is handed. Reaching for runtime_ here would tie the reading
                // to the life of this assembly.
                std::vector<LoadedLevel> levels =
                    loadLevelCatalogue(levelsDir, contentDir, registry, PictureCheck::HeaderOnly, log);
                return withPictureFiles(withPlayableRules(std::move(levels), log), contentDir);
            });
    }
}

// For each adapter a given maker wins over the built-in choice, and a maker that returns null
// leaves that service uninstalled. An installation is handed its adapter by reference, and is
// declared after it so that it is destroyed first.
void GameAssembly::installAdapters() {
    engine::Runtime& rt = *runtime_;
    const GameAdapters& a = run_.adapters;
    if (auto audio = a.audio ? a.audio(rt) : soundDevice(rt)) rt.setAudio(std::move(audio));

    haptics_ = a.haptics ? a.haptics(rt) : makeDeviceHaptics();
    engine::Services& services = rt.world.services();
    if (haptics_) hapticsInstalled_ = std::make_unique<HapticsInstallation>(services, *haptics_);
    analytics_ =
        a.analytics ? a.analytics(rt) : std::make_unique<SimulatedAnalyticsSdk>(SimulatedAnalyticsSdk::optionsFor(rt));
    if (analytics_) analyticsInstalled_ = std::make_unique<AnalyticsInstallation>(services, *analytics_);
    adNetwork_ =
        a.adNetwork ? a.adNetwork(rt) : std::make_unique<SimulatedAdNetwork>(rt, SimulatedAdNetwork::optionsFor(rt));
    if (adNetwork_) adNetworkInstalled_ = std::make_unique<AdMediationInstallation>(services, *adNetwork_);
    storeReview_ = a.storeReview ? a.storeReview(rt) : std::make_unique<SimulatedStoreReviewService>(rt.settings());
    if (storeReview_) storeReviewInstalled_ = std::make_unique<StoreReviewInstallation>(services, *storeReview_);
}

void GameAssembly::start(std::function<void()> onLevelReloaded) {
    // A second call does nothing, and its callback is dropped.
    if (started_) return;
    started_ = true;
    installAdapters();
    // The sounds are always the shipped ones, also when a level file brings its own data folder.
    std::string soundsFolder = (fs::path(findContentDir()) / "sounds").string();
    runtime_->world.setSceneBuilder(
        [this, soundsFolder = std::move(soundsFolder), onLevelReloaded = std::move(onLevelReloaded)](engine::World& w) {
            assembleGameScene(w, catalogue_, soundsFolder);
            // A watch exists only when buildCatalogue took the level file, and that catalogue was
            // ready at once, so asking for its levels here does not hold up the scene.
            if (levelWatch_) addLevelReloader(w, *levelWatch_, catalogue_->levels(), levelFault_, onLevelReloaded);
        });
    // Needs the builder set above, and comes after installAdapters so that the services are in
    // place when the scene is built.
    runtime_->world.loadScene();
}
