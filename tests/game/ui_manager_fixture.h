#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "net/remote_config_data.h"
#include "support/game_fixture.h"

class UIManager;

// The whole game screen, headless, on picture-only levels; the loading bar is
// made short so a test starts on the first level after a few frames.
struct GameScreen {
    GameScreen();

    // The remote configuration in force for the prompts.
    void setPrompts(int rateLevelStartShow, int rateIndexShow, int pushLevelStartShow, int pushIndexShow);
    // What a completion rule does on a solved level: counters up, then the end-of-level sequence.
    void solveLevel();
    // Runs whole seconds of the fixed-step clock.
    void seconds(double s);
    // A press and release at the object's centre, through the pointer.
    void tap(engine::GameObject* o);
    bool shown(engine::GameObject* o) const;
    engine::GameObject* find(const std::string& name) const;
    int count(const std::string& text) const;
    std::vector<std::string> lines(const std::string& text) const;  // log lines holding text
    void hidePopups();
    // A smaller gallery: only the first n gifts and their tiles stay.
    void keepFirstGifts(size_t n);

    HeadlessGame game;
    UIManager* ui = nullptr;
    engine::GameObject* holder = nullptr;
    std::shared_ptr<DataRemote> remote = std::make_shared<DataRemote>();
};
