/*
 * Times one integer write and one integer read against a preference store opened in its own
 * temporary folder.
 */
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

// One committed write to the store on disk.
static void BM_PreferenceWrite(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    int i = 0;
    // The value changes on each pass, so no write repeats the number already stored.
    for (auto _ : state) store->setInt("CurrentLevel", ++i);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

static void BM_PreferenceRead(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    store->setInt("CurrentLevel", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("CurrentLevel", 1));
}
BENCHMARK(BM_PreferenceRead)->Unit(benchmark::kMicrosecond);
