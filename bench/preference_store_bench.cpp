// The preference store on the main thread. Budget: one store write under 100
// microseconds with the fault handling (a transaction per write, the kept
// changes, no busy wait), whether the file takes it or is locked and the
// change is kept in memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "budget_table.h"

#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

// One committed setInt on a store file.
static void BM_PreferenceStoreSetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    int i = 0;
    for (auto _ : state) store->setInt("CurrentLevelPlayed", ++i);
}
BENCHMARK(BM_PreferenceStoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();
RUBOUT_BUDGET("BM_PreferenceStoreSetInt", 100, "us", "one store write, committed", true);

// A win: both counters in one transaction.
static void BM_PreferenceStoreWinPair(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    int i = 0;
    for (auto _ : state) {
        auto win = store->batch();
        store->setInt("CurrentLevel", ++i + 1);
        store->setInt("CurrentLevelPlayed", i);
    }
}
BENCHMARK(BM_PreferenceStoreWinPair)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Another program holds the write lock: the set is kept in memory at once instead of waiting.
static void BM_PreferenceStoreSetIntWhileLocked(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    store->setInt("CurrentLevelPlayed", 0);
    sqlite3* other = nullptr;
    sqlite3_open(store->path().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    engine::Log::current().setEchoToStderr(false);
    int i = 0;
    for (auto _ : state) store->setInt("CurrentLevelPlayed", ++i);
    state.counters["kept"] = static_cast<double>(store->unwrittenChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->checkpoint();
    engine::Log::current().setEchoToStderr(true);
}
BENCHMARK(BM_PreferenceStoreSetIntWhileLocked)->Unit(benchmark::kMicrosecond)->UseRealTime();

// No file can be made at all (the data folder is a file): every set tries to reach it again.
static void BM_PreferenceStoreSetIntOutOfReach(benchmark::State& state) {
    TempDir dir;
    engine::Log::current().setEchoToStderr(false);
    auto store = engine::PreferenceStore::open(dir.write("not-a-folder", "x") + "/data");
    int i = 0;
    for (auto _ : state) store->setInt("CurrentLevelPlayed", ++i);
    state.counters["kept"] = static_cast<double>(store->unwrittenChanges());
    store.reset();
    engine::Log::current().setEchoToStderr(true);
}
BENCHMARK(BM_PreferenceStoreSetIntOutOfReach)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_PreferenceStoreGetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PreferenceStore::open(dir.str());
    store->setInt("CurrentLevel", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("CurrentLevel", 1));
}
BENCHMARK(BM_PreferenceStoreGetInt)->Unit(benchmark::kMicrosecond);
