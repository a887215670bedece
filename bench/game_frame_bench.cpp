#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <SDL.h>

#include <chrono>
#include <memory>

#include "engine/prefs/preference_store.h"
#include "game/level_manager.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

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

// From nothing to the first frame drawn: store, translations, scene; the catalogue is
// read beside the loading bar's frames. Only the start is timed, not the game's end.
static void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto game = std::make_unique<HeadlessGame>();
        game->startShippedGame();
        game->frame();
        benchmark::DoNotOptimize(LevelManager::instance);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7);
RUBOUT_BUDGET("BM_StartUpToFirstFrame", 200, "ms", "start-up to the first frame, shipped data", true,
              {"BM_StartUpFloor"});

// The least any start costs: SDL up and the store opened in a fresh folder, nothing of the game.
static void BM_StartUpFloor(benchmark::State& state) {
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto dir = std::make_unique<TempDir>();
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        auto store = engine::PreferenceStore::open(dir->str());
        benchmark::DoNotOptimize(store->getInt("CurrentLevel", 1));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        store.reset();
        SDL_Quit();
    }
}
BENCHMARK(BM_StartUpFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7);
RUBOUT_RATIO_BUDGET("BM_StartUpToFirstFrame", "BM_StartUpFloor", 4, "start-up to the first frame over the floor", true);

// Where the catalogue's reading went: from nothing to the first level placed, through the
// loading bar's frames back to back (two seconds of them on the fixed step).
static void BM_StartUpToFirstLevel(benchmark::State& state) {
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto game = std::make_unique<HeadlessGame>();
        game->startShippedGame();
        const bool placed = game->runUntil(
            [] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!placed) state.SkipWithError("no level was placed");
    }
}
BENCHMARK(BM_StartUpToFirstLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7);
RUBOUT_BUDGET("BM_StartUpToFirstLevel", 50, "ms", "start-up to the first level placed, loading bar included", true,
              {"BM_StartUpToFirstFrame"});
