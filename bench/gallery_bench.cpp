/*
 * Measures two pieces of interface work in a headless game: redrawing the gallery's tiles, and
 * stepping a frame while three tweens run. Each benchmark builds its game and scene before the
 * timed loop, so only the redraw or the frame step is counted, along with the small check that
 * keeps the tweens going.
 */
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "support/game_fixture.h"

namespace {
namespace tw = engine::tween;
}  // namespace

// One redraw of the shipped gallery's twelve tiles, in every state, as a language change asks for.
static void BM_GalleryRedrawTwelveTiles(benchmark::State& state) {
    HeadlessGame game;
    game.startShippedGame();
    // The instance is tested before it is used because it may still be null in the first frames.
    game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; });
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery || gallery->giftList.size() < 12 || !gallery->galleryPopup) {
        state.SkipWithError("the game has no gallery of twelve gifts");
        return;
    }
    // Set before LoadData and the loop, so each run redraws from the same record: four 2s, two 1s
    // and six 0s.
    DataManager::setDataGiftInfo("2 2 2 2 1 1 0 0 0 0 0 0 ");
    gallery->LoadData();
    for (auto _ : state) gallery->galleryPopup->DisplayGift();
    state.counters["tiles"] = static_cast<double>(gallery->giftList.size());
}
BENCHMARK(BM_GalleryRedrawTwelveTiles)->Unit(benchmark::kMicrosecond);

// A frame of a scene whose only work is three tweens (a fade and two growths), kept running.
static void BM_FrameWithThreeTweens(benchmark::State& state) {
    HeadlessGame game;
    engine::GameObject* backdrop = game.rt->world.createObject("Backdrop");
    auto* image = backdrop->addComponent<engine::ui::Image>();
    engine::GameObject* picture = game.rt->world.createObject("Picture");
    engine::GameObject* close = game.rt->world.createObject("Close");
    // Start values are put back before each tween is created, so every round covers the same path,
    // such as alpha 0 to 0.9.
    auto restart = [&] {
        image->color = {0, 0, 0, 0};
        tw::colorTo(*image, {0, 0, 0, 0.9f}, {.duration = 1000});
        picture->setLocalScale({0, 0, 0});
        tw::scaleTo(*picture, {1, 1, 1}, {.duration = 1000, .ease = tw::Ease::InOutCubic});
        close->setLocalScale({0, 0, 0});
        tw::scaleTo(*close, {1, 1, 1}, {.duration = 1000, .delay = 0, .ease = tw::Ease::InOutCubic});
    };
    restart();
    game.frame();
    for (auto _ : state) {
        game.frame();
        // All three tweens are given the same duration, so the picture's stands for the others.
        // Without the restart, later iterations would time a scene with nothing moving.
        if (!tw::isTweening(*picture)) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWithThreeTweens)->Unit(benchmark::kMicrosecond);
