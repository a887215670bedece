#include <emscripten.h>

#include <chrono>

#include "app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/platform/milestones.h"
#include "engine/prefs/store_durability.h"

// The time of the last frame's work on the main thread, and the longest since
// the page last set the maximum to 0, for measurements in the page.
EM_JS(void, rubout_publish_frame_time, (double ms), {
    Module.ruboutFrameMs = ms;
    if (!(Module.ruboutFrameMsMax >= ms)) Module.ruboutFrameMsMax = ms;
});

namespace {

using Clock = std::chrono::steady_clock;
// A write that never reaches the browser's storage must not stop the game for good.
constexpr auto kLongestWaitForStore = std::chrono::seconds(2);

std::unique_ptr<GameSession> running;
const std::atomic<bool>* stopAsked = nullptr;
std::optional<Clock::time_point> waitingForStoreSince;

void end(int status) {
    running.reset();
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
}

void frameFromBrowser() {
    if (!running) return;
    // An acknowledged write reaches the browser's storage before the game goes on.
    if (engine::storeWriteOnItsWay()) {
        if (!waitingForStoreSince) waitingForStoreSince = Clock::now();
        if (Clock::now() - *waitingForStoreSince < kLongestWaitForStore) return;
        engine::logError("preference store: the browser's storage has not confirmed a write for 2 seconds; going on");
    }
    waitingForStoreSince.reset();
    const auto started = Clock::now();
    const bool goesOn = !*stopAsked && running->frame();
    rubout_publish_frame_time(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    engine::publishMilestones();
    if (!goesOn) end(running->finish());
}

}  // namespace

int driveFrames(std::unique_ptr<GameSession> session, const std::atomic<bool>& stop) {
    running = std::move(session);
    stopAsked = &stop;
    // Never returns: the browser calls each frame from its animation frame.
    emscripten_set_main_loop(frameFromBrowser, 0, 1);
    return 0;
}
