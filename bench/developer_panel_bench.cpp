#include <benchmark/benchmark.h>

#include "devtools/cheat_manager.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "support/game_fixture.h"

// A headless frame of the game scene with the developer panel open and its debug
// view on: the frame rate counting and a frame round every erasable part.
static void BM_GameFrameWithDeveloperPanelOpen(benchmark::State& state) {
    HeadlessGame game;
    DataManager::setCheatEnableStatus(true);
    game.startShippedGame();
    game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; });
    game.frames(10);
    if (CheatManager::instance && CheatManager::instance->ingameDebugToggle)
        CheatManager::instance->ingameDebugToggle->setIsOn(true);
    game.frames(10);
    for (auto _ : state) game.frame();
}
BENCHMARK(BM_GameFrameWithDeveloperPanelOpen)->Unit(benchmark::kMicrosecond);
