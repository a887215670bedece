#pragma once

// Every benchmark with a budget registers it with one line beside its BENCHMARK(...):
//
//     RUBOUT_BUDGET("EraseStamp/1024", 2.5, "us", "brush stamp, radius 40, on 1024x1024");
//
// and `make bench` ends with one table of every budget beside its measured figure. The
// name is the benchmark's run name without its /iterations:N and /real_time parts.
// After the text, optionally: true to compare the wall time (default: CPU time), then a
// list of other benchmarks of the same run to print the ratio to, {"Other/1024"}.

#include <string>
#include <vector>

namespace bench {

struct Budget {
    std::string benchmark;
    double limit = 0;
    // "ns", "us", "ms" or "s"; "x" for a ratio to against[0]; "MB" for the run's counter "resident_MB"
    std::string unit;
    std::string what;
    bool wall = false;
    std::vector<std::string> against;
};

int registerBudget(std::string benchmark, double limit, std::string unit, std::string what, bool wall = false,
                   std::vector<std::string> against = {});
// A budget of one benchmark's time over another's of the same run:
//
//     RUBOUT_RATIO_BUDGET("BM_StartUpToFirstFrame", "BM_StartUpFloor", 4, "start-up over the floor", true);
int registerRatioBudget(std::string benchmark, std::string over, double maxRatio, std::string what, bool wall = false);
const std::vector<Budget>& budgets();

}  // namespace bench

#define RUBOUT_BUDGET_JOIN2(a, b) a##b
#define RUBOUT_BUDGET_JOIN(a, b) RUBOUT_BUDGET_JOIN2(a, b)
#define RUBOUT_BUDGET(...)                                                              \
    [[maybe_unused]] static const int RUBOUT_BUDGET_JOIN(rubout_budget_, __COUNTER__) = \
        ::bench::registerBudget(__VA_ARGS__)
#define RUBOUT_RATIO_BUDGET(...)                                                        \
    [[maybe_unused]] static const int RUBOUT_BUDGET_JOIN(rubout_budget_, __COUNTER__) = \
        ::bench::registerRatioBudget(__VA_ARGS__)
