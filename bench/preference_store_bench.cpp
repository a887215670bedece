#include <benchmark/benchmark.h>

#include "budget_table.h"

#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

// One committed, synced setInt on a store file; the goal is well under a millisecond.
static void BM_PreferenceStoreSetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    int i = 0;
    for (auto _ : state) store->setInt("CurrentLevelPlayed", ++i);
}
BENCHMARK(BM_PreferenceStoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();
RUBOUT_BUDGET("BM_PreferenceStoreSetInt", 100, "us", "one store write, committed", true);

static void BM_PreferenceStoreGetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    store->setInt("CurrentLevel", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("CurrentLevel", 1));
}
BENCHMARK(BM_PreferenceStoreGetInt)->Unit(benchmark::kMicrosecond);
