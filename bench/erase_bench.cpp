#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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
RUBOUT_BUDGET("EraseStamp/1024", 2.5, "us", "brush stamp r40 with its exact count, 1024x1024", false,
              {"EraseBrushPixelsOnly/1024", "EraseFullScan/1024"});

// What the renderer does with a stamp: the picture's colours and the mask's alpha over the
// changed rectangle, into a streaming texture's RGBA rows (here a plain buffer). After a
// restore, off the clock, the whole picture is brought over once, as after a reset in play.
struct UploadRun {
    explicit UploadRun(int side)
        : stamps(side), picture(opaqueSquare(side)), texture(static_cast<std::size_t>(side) * side * 4) {
        bringOver(engine::PixelRect{0, 0, side, side});
    }

    void bringOver(engine::PixelRect rect) {
        const std::uint8_t* left = stamps.mask.alphaData();
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const std::size_t i = row + static_cast<std::size_t>(x);
                const std::uint8_t* src = &picture.rgba[i * 4];
                std::uint8_t* dst = &texture[i * 4];
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = static_cast<std::uint8_t>(src[3] * left[i] / 255);
            }
        }
    }

    void restoreNowAndThen(benchmark::State& state) {
        if (++sinceReset == 16) {
            state.PauseTiming();
            stamps.mask.reset();
            if (auto all = stamps.mask.takeDirtyRect()) bringOver(*all);
            sinceReset = 0;
            state.ResumeTiming();
        }
    }

    StampRun stamps;
    const engine::PixelImage picture;
    std::vector<std::uint8_t> texture;
    int sinceReset = 0;
};

// One stamp and the frame's upload of what it changed.
void EraseStampAndUpload(benchmark::State& state) {
    UploadRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto [x, y] = run.stamps.nextSpot();
        benchmark::DoNotOptimize(run.stamps.mask.stampPoint(x, y, kBrushRadius));
        benchmark::DoNotOptimize(run.stamps.mask.erasedFraction());
        if (auto dirty = run.stamps.mask.takeDirtyRect()) run.bringOver(*dirty);
        benchmark::DoNotOptimize(run.texture.data());
        benchmark::ClobberMemory();
        run.restoreNowAndThen(state);
    }
}
BENCHMARK(EraseStampAndUpload)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The floor: clearing only the brush's pixels, row span by row span, nothing counted.
void EraseBrushPixelsOnly(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side, 255);
    const auto spots = brushSpots(side);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [cx, cy] = spots[next++ % spots.size()];
        for (int dy = -static_cast<int>(kBrushRadius); dy <= static_cast<int>(kBrushRadius); ++dy) {
            const int half = static_cast<int>(std::sqrt(kBrushRadius * kBrushRadius - static_cast<float>(dy * dy)));
            const int y = static_cast<int>(cy) + dy, x = static_cast<int>(cx) - half;
            std::memset(pixels.data() + static_cast<std::size_t>(y) * side + x, 0,
                        static_cast<std::size_t>(2 * half + 1));
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EraseBrushPixelsOnly)->Arg(1024)->Unit(benchmark::kMicrosecond);

// What a count by a full scan of the same mask costs, once per stamp.
void EraseFullScan(benchmark::State& state) {
    StampRun run(static_cast<int>(state.range(0)));
    run.mask.stampPoint(100, 100, kBrushRadius);
    const std::size_t count = static_cast<std::size_t>(run.side) * run.side;
    for (auto _ : state) {
        const std::uint8_t* left = run.mask.alphaData();
        int erased = 0;
        for (std::size_t i = 0; i < count; ++i) erased += left[i] == 0;
        benchmark::DoNotOptimize(erased);
    }
}
BENCHMARK(EraseFullScan)->Arg(1024)->Unit(benchmark::kMicrosecond);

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
RUBOUT_BUDGET("EraseStrokeStep/1024", 20, "us", "finger sweeping on, one segment a frame, 1024x1024");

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
