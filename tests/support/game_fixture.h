#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/level_catalogue.h"
#include "support/temp_dir.h"

// A headless engine on the fixed-step clock with its own data folder. The log is
// captured (and kept off stderr) so tests can read it.
struct HeadlessGame {
    explicit HeadlessGame(double step = 1.0 / 60.0, const std::string& dataDir = "");
    // With build settings of the test's own (ad keys, for one).
    HeadlessGame(double step, const std::string& dataDir, const engine::BuildSettings& settings);
    ~HeadlessGame();

    // Adds the shipped translations.
    void loadShippedTranslations();
    // The whole game scene, on a given catalogue (default: the shipped levels).
    void startGameScene(std::vector<LoadedLevel> catalogue);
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
    std::unique_ptr<engine::Runtime> rt;
    std::vector<LoadedLevel> catalogue;
};

// A one-picture level template named name, with title term title.
LoadedLevel makePictureLevel(const std::string& name, const std::string& title);

// The links handed to the open-link service, from the lines the service logs.
std::vector<std::string> openedLinks(const engine::Log& log);

// The repository's data folder.
std::string shippedDataDir();
