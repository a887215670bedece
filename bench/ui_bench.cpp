#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "game/level_manager.h"
#include "settings/language_button.h"
#include "support/game_fixture.h"

namespace {

// The shipped game with its first level in place, on the default 1080x1920 screen.
void startPlaying(HeadlessGame& game) {
    game.startShippedGame();
    game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; });
    game.frames(10);
}

// A finger held down and circling over the picture: the eraser cursor follows it
// and asks the UI what is under it every frame.
void fingerCircling(HeadlessGame& game, benchmark::State& state) {
    game.rt->pointer.pushDown({540, 1000});
    game.frame();
    int step = 0;
    for (auto _ : state) {
        float a = static_cast<float>(step++) * 0.2f;
        game.rt->pointer.pushMove({540 + 260 * std::cos(a), 1000 + 260 * std::sin(a)});
        game.frame();
    }
}

}  // namespace

// A headless frame during play, with the whole game screen up.
static void BM_PlayFrameFingerOnThePicture(benchmark::State& state) {
    HeadlessGame game;
    startPlaying(game);
    fingerCircling(game, state);
}
BENCHMARK(BM_PlayFrameFingerOnThePicture)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_PlayFrameFingerOnThePicture", 200, "us", "play frame, finger on the picture");

// The same with the no-connection notice and the language panel up over it.
static void BM_PlayFrameWithPanelsUp(benchmark::State& state) {
    HeadlessGame game;
    startPlaying(game);
    game.rt->networkReachable = [] { return false; };
    auto* languages = game.rt->world.findComponent<LanguageButton>();
    if (!languages) {
        state.SkipWithError("the game screen has no language panel");
        return;
    }
    languages->LanguageButtonOnOff();
    game.frames(2);
    fingerCircling(game, state);
}
BENCHMARK(BM_PlayFrameWithPanelsUp)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_PlayFrameWithPanelsUp", 200, "us", "play frame, whole game screen and panels up");
