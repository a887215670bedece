/*
 * Collects the budgets that benchmarks register, runs the benchmarks and prints each budget beside
 * what was measured. Registration happens during static initialisation, so the list is complete
 * before main starts. While the benchmarks run, KeepingReporter passes results on to the console
 * and stores the figures under shortened names, the same names budgets are looked up by.
 * printTable then joins the two in registration order. Times are held in nanoseconds, so limits
 * are scaled up to match and figures are scaled back for printing.
 */
#include "budget_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace bench {

namespace {

// A local static is built on the first call, so a budget registered from another file's static
// initialiser finds a live vector whatever order the files are initialised in.
std::vector<Budget>& registry() {
    static std::vector<Budget> all;
    return all;
}

// Both times are per iteration. Zero stands for no figure: the ratio rows of printTable treat it
// like a benchmark that did not run.
struct Measured {
    double cpuNs = 0;
    double wallNs = 0;
    double residentMb = 0;  // the counter "resident_MB", for budgets of memory
};

double unitNs(const std::string& unit) {
    if (unit == "ns") return 1;
    if (unit == "us") return 1e3;
    if (unit == "ms") return 1e6;
    return 1e9;
}

double toNs(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value;
        case benchmark::kMicrosecond: return value * 1e3;
        case benchmark::kMillisecond: return value * 1e6;
        case benchmark::kSecond: return value * 1e9;
    }
    return value;
}

// "X/1024/iterations:3/real_time" -> "X/1024"
std::string plainName(const std::string& runName) {
    std::stringstream in(runName);
    std::string part, out;
    // Any part with a colon goes, so an argument that was given a name, such as "side:1024", is
    // dropped as well.
    while (std::getline(in, part, '/')) {
        if (part.find(':') != std::string::npos || part == "real_time" || part == "manual_time") continue;
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

// The console output as usual, and every run kept for the table.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // A benchmark run with repetitions counts by its median, which a busy machine moves least.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name =
                plainName(run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args));
            // Once a median is in, single runs no longer replace it. Without one, each run
            // overwrites the one before, so the last run counts.
            if (!median && medians.contains(name)) continue;
            if (median) medians.insert(name);
            auto resident = run.counters.find("resident_MB");
            // The adjusted times come in the benchmark's own display unit, hence the conversion:
            // 3.2 with kMillisecond is stored as 3200000.
            measured[name] = {toNs(run.GetAdjustedCPUTime(), run.time_unit),
                              toNs(run.GetAdjustedRealTime(), run.time_unit),
                              resident == run.counters.end() ? 0.0 : static_cast<double>(resident->second)};
        }
    }
    std::map<std::string, Measured> measured;
    std::set<std::string> medians;
};

std::string figure(double ns, const std::string& unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g %s", ns / unitNs(unit), unit.c_str());
    return text;
}

// A budget takes one of three paths by its unit: ratio, memory or time. A row keeps "not run" and
// "--" until its figures are found, and such a row does not add to the over count.
void printTable(const std::map<std::string, Measured>& measured, std::ostream& out) {
    out << "\nBudgets (" << registry().size() << ")\n";
    char line[512];
    std::snprintf(line, sizeof line, "%-4s  %-44s %-12s %-12s %s\n", "", "benchmark", "measured", "budget", "what");
    out << line;
    int over = 0;
    for (const Budget& b : registry()) {
        auto it = measured.find(b.benchmark);
        std::string value = "not run", mark = "--";
        if (b.unit == "x") {
            auto o = measured.find(b.against.front());
            // A missing benchmark becomes 0 here, so the test below covers both an absent entry
            // and a zero divisor. With 90 ms over 30 ms the ratio is 3.00x, and a limit of 4 marks
            // it ok.
            const double mine = it == measured.end() ? 0 : (b.wall ? it->second.wallNs : it->second.cpuNs);
            const double theirs = o == measured.end() ? 0 : (b.wall ? o->second.wallNs : o->second.cpuNs);
            if (mine > 0 && theirs > 0) {
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.2fx", mine / theirs);
                value = ratio;
                const bool within = mine / theirs <= b.limit;
                mark = within ? "ok" : "OVER";
                over += within ? 0 : 1;
            }
            char limit[32];
            std::snprintf(limit, sizeof limit, "< %.3gx", b.limit);
            std::snprintf(line, sizeof line, "%-4s  %-44s %-12s %-12s %s\n", mark.c_str(),
                          (b.benchmark + " / " + b.against.front()).c_str(), value.c_str(), limit,
                          (b.what + (b.wall ? " (wall)" : "")).c_str());
            out << line;
            continue;
        }
        if (b.unit == "MB") {
            if (it != measured.end()) {
                char mb[32];
                std::snprintf(mb, sizeof mb, "%.0f MB", it->second.residentMb);
                value = mb;
                const bool within = it->second.residentMb <= b.limit;
                mark = within ? "ok" : "OVER";
                over += within ? 0 : 1;
            }
            char limit[32];
            std::snprintf(limit, sizeof limit, "< %.0f MB", b.limit);
            std::snprintf(line, sizeof line, "%-4s  %-44s %-12s %-12s %s\n", mark.c_str(), b.benchmark.c_str(),
                          value.c_str(), limit, b.what.c_str());
            out << line;
            continue;
        }
        if (it != measured.end()) {
            const double ns = b.wall ? it->second.wallNs : it->second.cpuNs;
            value = figure(ns, b.unit);
            // The limit is brought to nanoseconds: 2.5 "us" becomes 2500, and a figure of exactly
            // 2500 still passes.
            const bool within = ns <= b.limit * unitNs(b.unit);
            mark = within ? "ok" : "OVER";
            over += within ? 0 : 1;
        }
        std::string what = b.what + (b.wall ? " (wall)" : "");
        // These ratios are for reading only and change neither the mark nor the over count.
        for (const std::string& other : b.against) {
            auto o = measured.find(other);
            if (it == measured.end() || o == measured.end() || o->second.cpuNs <= 0) continue;
            char ratio[160];
            const double mine = b.wall ? it->second.wallNs : it->second.cpuNs;
            const double theirs = b.wall ? o->second.wallNs : o->second.cpuNs;
            std::snprintf(ratio, sizeof ratio, "; %.2fx %s (%s)", mine / theirs, other.c_str(),
                          figure(theirs, b.unit).c_str());
            what += ratio;
        }
        std::snprintf(line, sizeof line, "%-4s  %-44s %-12s %-12s %s\n", mark.c_str(), b.benchmark.c_str(),
                      value.c_str(), ("< " + figure(b.limit * unitNs(b.unit), b.unit)).c_str(), what.c_str());
        out << line;
    }
    out << (over == 0 ? "every budget that ran is met\n" : std::to_string(over) + " over budget\n");
}

}  // namespace

// The returned count gives RUBOUT_BUDGET a value to initialise a static const int with, which is
// what makes the registration run before main.
int registerBudget(std::string benchmark, double limit, std::string unit, std::string what, bool wall,
                   std::vector<std::string> against) {
    registry().push_back({std::move(benchmark), limit, std::move(unit), std::move(what), wall, std::move(against)});
    return static_cast<int>(registry().size());
}

// The unit "x" sends the row down the ratio path, which reads against.front(), so a budget with
// that unit needs at least one entry there.
int registerRatioBudget(std::string benchmark, std::string over, double maxRatio, std::string what, bool wall) {
    registry().push_back({std::move(benchmark), maxRatio, "x", std::move(what), wall, {std::move(over)}});
    return static_cast<int>(registry().size());
}

const std::vector<Budget>& budgets() { return registry(); }

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so an argument still left stops the program
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printTable(reporter.measured, std::cout);
    benchmark::Shutdown();
    return 0;
}
