#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <string>

#include "net/telemetry_records.h"

namespace {

// Target: building one level record and writing its body stays under 5 microseconds.
void BM_LevelLogBuildAndWrite(benchmark::State& state) {
    int32_t level = 1;
    for (auto _ : state) {
        const CSLevelLog record(level, "easy", 12, "fail", "storymode");
        std::string body = record.toJson();
        benchmark::DoNotOptimize(body);
        ++level;
    }
}
BENCHMARK(BM_LevelLogBuildAndWrite);
RUBOUT_BUDGET("BM_LevelLogBuildAndWrite", 5, "us", "one level record built and its JSON written");

}  // namespace
