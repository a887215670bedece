/*
 * Measures two headless frame costs in this process and the peak memory of the game run as a
 * separate process. Both frame benchmarks bring the game to a loaded level, put a screen over it,
 * run two frames off the clock and then time one frame per iteration. The memory benchmark forks
 * and executes the game binary, samples its /proc status until it exits, and reports the highest
 * reading as a counter.
 */
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "budget_table.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "platform/simulated_video_screen.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

void playingWithFirstLevel(HeadlessGame& game) {
    game.startShippedGame();
    // The instance is tested first because it may still be null during the early frames; a child
    // under it is taken as the sign that a level is in place.
    game.runUntil([] { return LevelManager::instance && LevelManager::instance->gameObject()->childCount() > 0; });
    game.frames(10);
}

}  // namespace

// A headless frame with the gallery screen open over the game, its tiles in every state.
static void BM_FrameWithGalleryOpen(benchmark::State& state) {
    HeadlessGame game;
    playingWithFirstLevel(game);
    GalleryInformation* gallery = GalleryInformation::instance;
    if (!gallery || !gallery->galleryPopup) {
        state.SkipWithError("the game screen has no gallery");
        return;
    }
    std::string states;
    // The states cycle through 0, 1 and 2, so four gifts give "0 1 2 0 ".
    for (size_t i = 0; i < gallery->giftList.size(); ++i) states += std::to_string(i % 3) + " ";
    DataManager::setDataGiftInfo(states);
    gallery->LoadData();
    gallery->galleryPopup->gameObject()->setActive(true);
    game.frames(2);
    for (auto _ : state) game.frame();
}
BENCHMARK(BM_FrameWithGalleryOpen)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_FrameWithGalleryOpen", 50, "us", "headless frame, gallery open, tiles in every state");

// A headless frame while a rewarded video covers the screen with its countdown.
static void BM_FrameWithVideoPlaying(benchmark::State& state) {
    HeadlessGame game;
    playingWithFirstLevel(game);
    buildSimulatedVideoScreen(game.rt->world, 1e6f);
    game.frames(2);
    for (auto _ : state) game.frame();
}
BENCHMARK(BM_FrameWithVideoPlaying)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_FrameWithVideoPlaying", 50, "us", "headless frame, a rewarded video playing");

namespace {

// The high-water mark of a running process's own memory. Its rusage would
// count the memory of this process too, from which it was forked.
long residentPeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The number follows the six characters of the label; strtol skips the padding and stops at
    // the unit. A process that has exited but is not yet reaped has no such line, so the result is
    // 0 and the caller's max keeps the earlier peak.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

}  // namespace

// The game's own process playing 200 levels headless: the most it ever held resident.
static void BM_ResidentAfter200AutoplayLevels(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        const std::string data = dir.str() + "/data", log = dir.str() + "/game.log";
        const pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
            execl(RUBOUT_BINARY, RUBOUT_BINARY, "--headless", "--autoplay", "200", "--data-dir", data.c_str(), "--log",
                  log.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit keeps the child from running the exit handlers
            // and flushing the stdio buffers copied from the parent.
            _exit(127);
        }
        long peakKb = 0;
        int status = 0;
        // WNOHANG returns 0 while the child still runs, which leaves room to sample between
        // checks.
        while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
            peakKb = std::max(peakKb, residentPeakKb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failed fork leaves status at 0, which would read as a clean exit, so pid is tested
        // first.
        if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the bot did not play 200 levels");
            return;
        }
        state.counters["resident_MB"] = static_cast<double>(peakKb) / 1024.0;
    }
}
BENCHMARK(BM_ResidentAfter200AutoplayLevels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
RUBOUT_BUDGET("BM_ResidentAfter200AutoplayLevels", 100, "MB", "most resident memory of 200 autoplay levels, headless");
