#include <emscripten.h>

#include <chrono>
#include <optional>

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
// As on the desktop, the records in flight at the end get their time-out (5 seconds) and a little more.
constexpr auto kLongestWaitForRequests = std::chrono::seconds(6);

std::unique_ptr<GameSession> running;
const std::atomic<bool>* stopAsked = nullptr;
std::optional<Clock::time_point> waitingForStoreSince;
bool storeWaitReported = false;
std::optional<Clock::time_point> endedAt;

void end(int status) {
    running.reset();
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
}

// The run is over; the page keeps calling until the answers are in, since nothing here can wait.
void endWhenRequestsAreDone() {
    const bool waitedEnough = Clock::now() - *endedAt >= kLongestWaitForRequests;
    if (!waitedEnough && (running->requestsInFlight() > 0 || engine::storeWriteOnItsWay())) return;
    end(running->finish());
}

void frameFromBrowser() {
    if (!running) return;
    if (endedAt) {
        endWhenRequestsAreDone();
        return;
    }
    // An acknowledged write reaches the browser's storage before the game goes on.
    if (engine::storeWriteOnItsWay()) {
        if (!waitingForStoreSince) waitingForStoreSince = Clock::now();
        if (Clock::now() - *waitingForStoreSince < kLongestWaitForStore) return;
        if (!storeWaitReported)
            engine::logError(
                "preference store: the browser's storage has not confirmed a write for 2 seconds; going on");
        storeWaitReported = true;
    } else {
        waitingForStoreSince.reset();
        storeWaitReported = false;
    }
    const auto started = Clock::now();
    const bool goesOn = !*stopAsked && running->frame();
    rubout_publish_frame_time(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    engine::publishMilestones();
    if (!goesOn) endedAt = Clock::now();
}

}  // namespace

int driveFrames(std::unique_ptr<GameSession> session, const std::atomic<bool>& stop) {
    running = std::move(session);
    stopAsked = &stop;
    // Never returns: the browser calls each frame from its animation frame.
    emscripten_set_main_loop(frameFromBrowser, 0, 1);
    return 0;
}
