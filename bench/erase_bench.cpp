#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/erase/coverage_mask.h"

namespace {

constexpr float kBrushRadius = 40.0f;

engine::PixelImage opaqueSquare(int side) {
    return {side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 255)};
}

std::vector<std::pair<float, float>> brushSpots(int side) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(kBrushRadius, side - kBrushRadius);
    std::vector<std::pair<float, float>> spots(4096);
    for (auto& spot : spots) spot = {coord(rng), coord(rng)};
    return spots;
}

// A mask and the spots the brush lands on in turn. The mask is restored now and then,
// off the clock, so most stamps land on untouched pixels.
struct StampRun {
    explicit StampRun(int side) : side(side), mask(opaqueSquare(side)), spots(brushSpots(side)) {}

    std::pair<float, float> nextSpot() { return spots[next++ % spots.size()]; }

    void restoreNowAndThen(benchmark::State& state) {
        if (++sinceReset == 16) {
            state.PauseTiming();
            mask.reset();
            mask.takeDirtyRect();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }

    const int side;
    engine::CoverageMask mask;
    const std::vector<std::pair<float, float>> spots;
    std::size_t next = 0;
    int sinceReset = 0;
};

// One press of the brush plus reading the fraction, as the game does every frame the
// finger moves.
void EraseStamp(benchmark::State& state) {
    StampRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto [x, y] = run.nextSpot();
        benchmark::DoNotOptimize(run.mask.stampPoint(x, y, kBrushRadius));
        benchmark::DoNotOptimize(run.mask.erasedFraction());
        run.restoreNowAndThen(state);
    }
}
BENCHMARK(EraseStamp)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// A drag of 24 pixels in one frame: the swept brush rather than a single disc.
void EraseDragSegment(benchmark::State& state) {
    StampRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto [x, y] = run.nextSpot();
        const float toX = x + 24 < run.side ? x + 24 : x - 24;
        benchmark::DoNotOptimize(run.mask.stampSegment(x, y, toX, y, kBrushRadius));
        benchmark::DoNotOptimize(run.mask.erasedFraction());
        run.restoreNowAndThen(state);
    }
}
BENCHMARK(EraseDragSegment)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

// A finger sweeping on: each frame's segment starts where the last one ended, as in
// play, rows back and forth over the picture. The stamp's cost follows the brush, and
// unlike random spots the pixels it touches stay near each other in memory, so the
// picture's size shows only in the spots above.
void EraseStrokeStep(benchmark::State& state) {
    StampRun run(static_cast<int>(state.range(0)));
    const float margin = kBrushRadius, step = 24;
    float x = margin, y = margin, dir = 1;
    for (auto _ : state) {
        float toX = x + dir * step;
        float toY = y;
        if (toX > run.side - margin || toX < margin) {
            toX = x;
            toY = y + 2 * kBrushRadius > run.side - margin ? margin : y + 2 * kBrushRadius;
            dir = -dir;
        }
        benchmark::DoNotOptimize(run.mask.stampSegment(x, y, toX, toY, kBrushRadius));
        benchmark::DoNotOptimize(run.mask.erasedFraction());
        x = toX;
        y = toY;
        run.restoreNowAndThen(state);
    }
}
BENCHMARK(EraseStrokeStep)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// Putting a whole picture back after a wrong attempt; it costs the picture's size.
void EraseReset(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::CoverageMask mask(opaqueSquare(side));
    for (auto _ : state) {
        state.PauseTiming();
        mask.stampPoint(side / 2.0f, side / 2.0f, kBrushRadius);
        state.ResumeTiming();
        mask.reset();
        benchmark::DoNotOptimize(mask.alphaData());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EraseReset)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace
