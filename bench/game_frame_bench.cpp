#include <benchmark/benchmark.h>

#include "budget_table.h"

#include "game/level_manager.h"
#include "support/game_fixture.h"

// A headless frame of the game scene while the player does nothing.
static void BM_IdleGameFrame(benchmark::State& state) {
    HeadlessGame game;
    game.startShippedGame();
    game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; });
    game.frames(10);
    for (auto _ : state) game.frame();
}
BENCHMARK(BM_IdleGameFrame)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_IdleGameFrame", 50, "us", "headless game frame, nothing happening");

// From nothing to the first frame drawn: store, translations, catalogue, scene.
static void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessGame game;
        game.startShippedGame();
        game.frame();
        benchmark::DoNotOptimize(LevelManager::instance);
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
RUBOUT_BUDGET("BM_StartUpToFirstFrame", 200, "ms", "start-up to the first frame, shipped data", true);
