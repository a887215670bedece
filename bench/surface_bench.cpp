#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "engine/runtime/runtime.h"
#include "support/game_fixture.h"

namespace {

// An erasable picture side x side pixels large, one pixel per world unit, so the
// brush (40 units) is 40 pixels round.
struct SurfaceBench {
    explicit SurfaceBench(int side) {
        auto tree = engine::GameObject::create("Part");
        auto* s = tree->addComponent<engine::ErasableSurface>();
        s->size = {static_cast<float>(side), static_cast<float>(side)};
        s->setPicture(
            engine::PixelImage{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 255)});
        surface = game.rt->world.add(std::move(tree))->getComponent<engine::ErasableSurface>();
        std::mt19937 rng(11);
        const float half = side / 2.0f - 40;
        std::uniform_real_distribution<float> coord(-half, half);
        for (auto& spot : spots) spot = game.rt->camera.worldToScreen({coord(rng), coord(rng), 0});
    }
    engine::Vec2 nextSpot() { return spots[next++ % spots.size()]; }
    // The surface's work in a frame the finger changed it: the stamp and the fraction brought up to date.
    void frame() {
        game.rt->pointer.beginFrame();
        surface->update();
        benchmark::DoNotOptimize(surface->erasedFraction());
    }
    // Off the clock: the finger leaves, and now and then the picture is put back, so most
    // stamps land on untouched pixels as they do in play.
    void lift(benchmark::State& state) {
        state.PauseTiming();
        game.rt->pointer.pushUp(spots[next % spots.size()]);
        game.rt->pointer.beginFrame();
        if (++sinceReset == 16) {
            surface->reset();
            surface->mask()->takeDirtyRect();
            sinceReset = 0;
        }
        state.ResumeTiming();
    }
    HeadlessGame game;
    engine::ErasableSurface* surface = nullptr;
    std::vector<engine::Vec2> spots = std::vector<engine::Vec2>(2048);
    std::size_t next = 0;
    int sinceReset = 0;
};

// The finger touches down: one round stamp and the fraction brought up to date, the
// work the surface does in a frame that changed it.
void SurfaceStampAndFraction(benchmark::State& state) {
    SurfaceBench bench(static_cast<int>(state.range(0)));
    engine::PointerInput& pointer = bench.game.rt->pointer;
    for (auto _ : state) {
        pointer.pushDown(bench.nextSpot());
        bench.frame();
        bench.lift(state);
    }
}
BENCHMARK(SurfaceStampAndFraction)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("SurfaceStampAndFraction/1024", 20, "us", "surface: one stamp and the fraction, 1024x1024", false,
              {"SurfaceStampAndFraction/256", "SurfaceStampAndFraction/2048"});

// A drag of about 16 units in one frame: the swept brush along the segment.
void SurfaceDragAndFraction(benchmark::State& state) {
    SurfaceBench bench(static_cast<int>(state.range(0)));
    engine::PointerInput& pointer = bench.game.rt->pointer;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Vec2 from = bench.nextSpot();
        pointer.pushDown(from);
        pointer.beginFrame();
        state.ResumeTiming();
        pointer.pushMove({from.x + 16, from.y});
        bench.frame();
        bench.lift(state);
    }
}
BENCHMARK(SurfaceDragAndFraction)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace
