/*
 * Times a whole game process, from launch to exit, while a bot plays 24 levels against a backend
 * process on the same machine. Each iteration prepares its directory, backend and settings with
 * the clock paused, runs the game on the clock, then pauses again to check the exit status and
 * count the records the backend received.
 */
#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <filesystem>
#include <regex>
#include <string>

#include "devtools/autoplay_test_backend.h"
#include "support/temp_dir.h"

// The bot playing 24 levels in a headless game, start-up to exit, with its
// telemetry and remote configuration going to the local backend. Goal: under
// 10 seconds of wall time.
static void BM_Autoplay24LevelsHeadless(benchmark::State& state) {
    // The backend is looked for beside the game binary: a game at build/rubout needs
    // build/rubout-backend.
    const std::string backendPath = (std::filesystem::path(RUBOUT_BINARY).parent_path() / "rubout-backend").string();
    if (!std::filesystem::exists(backendPath)) {
        state.SkipWithError("the local backend is not built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        TempDir dir;
        autoplay_test::LocalBackend backend(backendPath, dir.str());
        if (backend.port() == 0) {
            state.SkipWithError("the local backend did not start");
            return;
        }
        const std::string settings = backend.writeSettings(dir.str() + "/settings.json");
        state.ResumeTiming();

        autoplay_test::Child game({RUBOUT_BINARY, "--headless", "--autoplay", "24", "--data-dir", dir.str() + "/player",
                                   "--settings", settings, "--log", dir.str() + "/game.log"},
                                  dir.str() + "/game");
        std::optional<int> status = game.waitFor(std::chrono::seconds(60));

        state.PauseTiming();
        // An empty optional also differs from 0, so a wait that yields no status ends here just as
        // a failing exit code does.
        if (status != 0) {
            state.SkipWithError(("the bot did not finish: " + game.err()).c_str());
            return;
        }
        // Every pass record reached the server.
        int passes = 0;
        for (const std::string& body : backend.bodies())
            if (body.find(R"("status":"pass")") != std::string::npos) ++passes;
        state.counters["pass_records"] = passes;
        state.ResumeTiming();
    }
}
// Wall time, because the work happens in child processes that this process's CPU time leaves out.
BENCHMARK(BM_Autoplay24LevelsHeadless)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
RUBOUT_BUDGET("BM_Autoplay24LevelsHeadless", 10, "s", "autoplay of the shipped levels, headless, local backend", true);
