#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/build_settings.h"
#include "platform/simulated_ad_network.h"
#include "support/game_fixture.h"

class UIManager;
class GiftDisplay;

// The whole game screen, headless, on picture-only levels and the shipped
// translations, with the simulated ad network on the given options and well-formed
// ad keys (unless told otherwise). Prompts never come; the first level is up.
struct RewardScene {
    explicit RewardScene(SimulatedAdNetwork::Options ads = quickAds(), engine::BuildSettings settings = adSettings(),
                         std::vector<LoadedLevel> levels = {});

    // A network that fills every load within a frame and plays a one-second video, watched to the end.
    static SimulatedAdNetwork::Options quickAds();
    static engine::BuildSettings adSettings();

    // What a completion rule does on a solved level: counters up, then the end-of-level sequence.
    void solveLevel();
    void seconds(double s);
    // A press and release at the object's centre, through the pointer.
    void tap(engine::GameObject* o);
    bool shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }
    int count(const std::string& text) const;
    GiftDisplay* tile(size_t i) const;
    engine::GameObject* gallery() const;

    SimulatedAdNetwork* network = nullptr;  // the game's own, made with the scene
    HeadlessGame game;
    UIManager* ui = nullptr;
};
