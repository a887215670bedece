/*
 * Times two costs of a level's pictures: the check made before decoding, and the decoding itself.
 * The first benchmark goes round the files under art, one per iteration. The second loads the
 * level catalogue, collects the erasable pictures of each level, decodes every level once to find
 * the slowest, and then measures that level alone. Setup sits before each timing loop, so it stays
 * out of the figures.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "budget_table.h"
#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_check.h"
#include "engine/erase/picture_raster.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "support/game_fixture.h"

namespace {

std::vector<std::string> shippedPictures() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(shippedDataDir() + "/art"))
        if (e.is_regular_file()) files.push_back(e.path().string());
    return files;
}

// A level file's pictures checked before decoding: file, header, SVG text.
void CheckPictureBeforeDecoding(benchmark::State& state) {
    const std::vector<std::string> files = shippedPictures();
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine::checkPictureFile(files[next++ % files.size()]).ok());
}

// Every erasable picture of the shipped level that takes longest, decoded at its size:
// what placing that level costs the frame it appears in.
void RasteriseSlowestShippedLevel(benchmark::State& state) {
    HeadlessGame game;
    ComponentRegistry registry;
    registerGameComponents(registry);
    auto levels = loadLevelCatalogue(shippedDataDir() + "/levels", shippedDataDir(), registry);
    std::vector<std::vector<std::pair<std::string, engine::Vec2>>> pictures;
    for (auto& level : levels) {
        std::vector<std::pair<std::string, engine::Vec2>> mine;
        // Walks the object trees with an explicit stack, starting from the prefab and each
        // template. Inactive objects are not skipped, so their pictures count too. The pointers
        // borrow from levels, which must stay unchanged meanwhile.
        std::vector<const engine::GameObject*> todo{level.entry.levelPrefab.get()};
        for (auto& [name, t] : level.templates) todo.push_back(t.get());
        while (!todo.empty()) {
            const engine::GameObject* o = todo.back();
            todo.pop_back();
            if (auto* s = const_cast<engine::GameObject*>(o)->getComponent<engine::ErasableSurface>())
                mine.emplace_back(shippedDataDir() + "/" + s->picture, s->size);
            for (auto& c : o->children()) todo.push_back(c.get());
        }
        // Added even when empty, so that pictures[i] belongs to levels[i]; the label below relies
        // on it.
        pictures.push_back(std::move(mine));
    }
    auto decodeAll = [](const std::vector<std::pair<std::string, engine::Vec2>>& list) {
        for (auto& [file, size] : list)
            benchmark::DoNotOptimize(
                engine::rasterisePicture(file, static_cast<int>(size.x), static_cast<int>(size.y)).ok());
    };
    std::size_t slowest = 0;
    // Starting below zero lets the first level win even with a time of 0. Times of 3, 8 and 8 ms
    // pick index 1, as a tie keeps the earlier level.
    double slowestSeconds = -1;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        decodeAll(pictures[i]);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowestSeconds) slowestSeconds = seconds, slowest = i;
    }
    state.SetLabel(levels.empty() ? "" : levels[slowest].file);
    for (auto _ : state) decodeAll(pictures[slowest]);
}

}  // namespace

BENCHMARK(CheckPictureBeforeDecoding)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("CheckPictureBeforeDecoding", 1, "ms", "a level's picture checked before decoding", true);
// UseRealTime adds /real_time to the run's full name; the budget gives the name without it.
BENCHMARK(RasteriseSlowestShippedLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
RUBOUT_BUDGET("RasteriseSlowestShippedLevel", 50, "ms", "every erasable picture of the slowest shipped level", true);
