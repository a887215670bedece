// The designer's tools and the cost of putting one level in place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "budget_table.h"
#include "engine/core/log.h"
#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_raster.h"
#include "engine/render/sprite.h"
#include "game/level_catalogue.h"
#include "game/level_check.h"
#include "game/level_components.h"
#include "support/game_fixture.h"

namespace {

// Goal: under 2 s for the shipped levels (60), their design warnings included.
void BM_CheckShippedLevels(benchmark::State& state) {
    engine::Log quiet;
    quiet.setEchoToStderr(false);
    engine::Log::setCurrent(&quiet);
    const std::string data = shippedDataDir();
    for (auto _ : state) {
        LevelFolderCheck check = checkLevelFolder(data + "/levels", data);
        benchmark::DoNotOptimize(check.faults.size());
        state.counters["levels"] = check.filesChecked;
        state.counters["warnings"] = static_cast<double>(check.warnings.size());
    }
    engine::Log::setCurrent(nullptr);
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);
RUBOUT_BUDGET("BM_CheckShippedLevels", 2, "s", "--check-levels over the shipped levels, with design warnings");

// Every picture of a level rasterised at the size it is drawn, as the game does when the
// level is put in place: erasable pictures decoded for the finger, the rest for the window.
long long rasteriseLevel(const LoadedLevel& level, const std::string& data) {
    long long pixels = 0;
    std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
        if (!o.activeSelf()) return;  // drawn, and decoded, only once a rule shows it
        if (auto* e = o.getComponent<engine::ErasableSurface>()) {
            auto picture = std::make_shared<engine::SharedPicture>(data + "/" + e->picture,
                                                                   static_cast<int>(std::lround(e->size.x)),
                                                                   static_cast<int>(std::lround(e->size.y)));
            if (auto p = picture->pixels()) pixels += static_cast<long long>(p->width) * p->height;
        } else if (auto* s = o.getComponent<engine::Sprite>(); s && s->enabled()) {
            auto r = engine::rasterisePicture(data + "/" + s->picture, static_cast<int>(std::lround(s->size.x)),
                                              static_cast<int>(std::lround(s->size.y)));
            if (r) pixels += static_cast<long long>(r.value().width) * r.value().height;
        }
        for (auto& child : o.children()) visit(*child);
    };
    visit(*level.entry.levelPrefab);
    return pixels;
}

// Goal: under 30 ms for the largest shipped level (the one with the most pixels to rasterise).
void BM_LoadLargestShippedLevel(benchmark::State& state) {
    const std::string data = shippedDataDir();
    ComponentRegistry registry;
    registerGameComponents(registry);
    std::string largest;
    long long most = -1;
    const engine::Result<std::vector<std::string>> listed = levelFilesIn(data + "/levels");
    for (const std::string& file : listed ? listed.value() : std::vector<std::string>{}) {
        LevelReadResult r = readLevelFile(file, data, registry);
        if (!r) continue;
        long long pixels = rasteriseLevel(r.value(), data);
        if (pixels > most) {
            most = pixels;
            largest = file;
        }
    }
    for (auto _ : state) {
        LevelReadResult r = readLevelFile(largest, data, registry);
        benchmark::DoNotOptimize(rasteriseLevel(r.value(), data));
    }
    state.SetLabel(std::filesystem::path(largest).filename().string());
    state.counters["pixels"] = static_cast<double>(most);
}
BENCHMARK(BM_LoadLargestShippedLevel)->Unit(benchmark::kMillisecond);
RUBOUT_BUDGET("BM_LoadLargestShippedLevel", 30, "ms", "the largest shipped level read and all its pictures rasterised");

}  // namespace
