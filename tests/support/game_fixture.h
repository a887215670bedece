#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_assembly.h"
#include "engine/runtime/runtime.h"
#include "game/level_catalogue.h"
#include "support/temp_dir.h"

// The game as main assembles it, headless on the fixed-step clock, with its own data
// folder. The log is captured (and kept off stderr) so tests can read it. Nothing but
// the engine runs until a game scene is started; adapters come with the scene.
struct HeadlessGame {
    explicit HeadlessGame(double step = 1.0 / 60.0, const std::string& dataDir = "");
    // With build settings of the test's own (ad keys, for one).
    HeadlessGame(double step, const std::string& dataDir, const engine::BuildSettings& settings);
    // A run of the test's own (adapters, device, level source). What it leaves unset is the
    // fixture's: its own data folder, the shipped content, an English device on a network
    // that is always reachable, the built-in settings.
    explicit HeadlessGame(GameRun run);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The fixture's run on the fixed-step clock.
    static GameRun headlessRun(double step = 1.0 / 60.0, const std::string& dataDir = "");

    // Adds the translations of the run's content: the shipped ones unless the run names other content.
    void loadShippedTranslations();
    // The whole game scene, on a given catalogue (under the game's rule set).
    void startGameScene(std::vector<LoadedLevel> catalogue);
    // The whole game scene on the run's own level source (default: the shipped levels),
    // with the shipped translations.
    void startShippedGame();

    void frame() { rt->frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame();
    }
    // Runs frames until the condition holds; false if it did not within the limit.
    bool runUntil(const std::function<bool()>& condition, int maxFrames = 100000);
    std::vector<std::string> logLines() const { return rt->log.captured(); }
    bool logContains(const std::string& text) const;
    // A press and release at the middle of the object, a frame each.
    void tap(engine::GameObject* o);

    std::unique_ptr<TempDir> ownDir;
    std::string dataDir;
    std::unique_ptr<GameAssembly> assembly;
    engine::Runtime* rt = nullptr;
    // The levels of the started game; waits while they are still read.
    std::vector<LoadedLevel>& catalogue() { return assembly->catalogue(); }
};

// A one-picture level template named name, with title term title.
LoadedLevel makePictureLevel(const std::string& name, const std::string& title);

// The links handed to the open-link service, from the lines the service logs.
std::vector<std::string> openedLinks(const engine::Log& log);

// The repository's data folder.
std::string shippedDataDir();
