#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/erasable_part.h"
#include "game/level_catalogue.h"
#include "game/level_format.h"
#include "support/game_fixture.h"
#include "support/level_json.h"
#include "support/temp_dir.h"

class UIManager;
class TickContainer;

// A headless game screen small enough to read: the "UIManager" under a canvas whose first
// child holds the tick container, a "Help Button" with the tutorial hand as its first
// child, the level clock, the UI event system and a level holder. Pictures live in a
// content folder of the test's own: art/square.svg is an opaque 10x10 square.
struct RulesScene {
    RulesScene();

    // Reads a level file; the test fails when it does not load.
    LoadedLevel read(const std::string& json);
    // Reads and places the level in the holder, then runs one frame so that it starts.
    engine::GameObject* load(const std::string& json);

    ErasablePart* part(const std::string& name) const;
    engine::GameObject* find(const std::string& name) const;
    engine::GameObject* levelRoot() const;

    // Erases exactly that many pixels of the part's picture, in reading order, and
    // recomputes the fraction as the surface does after a change.
    static void erasePixels(ErasablePart& part, int pixels);
    static void eraseShare(ErasablePart& part, double share);

    // A press and release far from every part: the rules judge, nothing is erased.
    void releaseAway();
    // A press and release on the hint button.
    void releaseOnHelpButton();
    void frames(int n) { game.frames(n); }

    int pulses() const;       // haptic pulses so far
    int failRecords() const;  // fail records sent so far
    int count(const std::string& text) const;

    HeadlessGame game;
    TempDir content;
    ComponentRegistry registry;
    engine::GameObject* holder = nullptr;
    engine::GameObject* helpButton = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* nextButton = nullptr;
    TickContainer* ticks = nullptr;
    UIManager* ui = nullptr;
    std::vector<LoadedLevel> kept;  // templates stay alive while their clones run
};
