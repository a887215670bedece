/*
 * Simulates rewarded videos from load to reward. Calls from the game only change a unit's state or
 * queue an event, and pump() later raises the queued events in order. A load waits on the game
 * clock until pump() draws its outcome; a successful one makes the unit ready, and showing it
 * builds the video screen. That screen's callbacks feed the same queue, so without regular pumping
 * no load finishes and no event arrives.
 */
#include "platform/simulated_ad_network.h"

#include <deque>
#include <functional>
#include <map>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "platform/simulated_video_screen.h"

namespace {
constexpr const char* kNetworkName = "Simulated";
// The codes a mediation SDK reports; only the log reads them.
constexpr int kNoFill = 204;
constexpr int kNetworkError = -1009;
constexpr int kAnotherAdShowing = -23;
constexpr int kNotReady = -24;
constexpr int kDisplayFailed = -4205;
constexpr double kRevenuePerVideo = 0.012;
}  // namespace

// Held by shared pointer so that the video screen's callbacks can keep a weak reference and notice
// when the network has been destroyed.
struct SimulatedAdNetwork::Core {
    enum class Slot { Empty, Loading, Ready, Showing };
    struct Unit {
        Slot slot = Slot::Empty;
        // Game time from which pump() may settle the load; read only while the slot is Loading.
        double loadDoneAt = 0;
    };

    Core(SimulatedAdNetwork& sdk, engine::Runtime& rt, Options options)
        : sdk(sdk), rt(rt), options(options), random(options.seed ? options.seed : std::random_device{}()) {}

    SimulatedAdNetwork& sdk;
    engine::Runtime& rt;
    Options options;
    std::mt19937 random;
    bool initialiseAsked = false;
    std::map<std::string, Unit> units;
    std::deque<std::function<void()>> inbox;  // events waiting for the next pump
    std::vector<double> loadRequests;
    engine::Ref<SimulatedVideoScreen> video;
    std::string videoUnit;
    // The draw lies in [0, 1), so a rate of 0 never happens and a rate of 1 always does.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    AdInfo info(const std::string& unit) const { return {unit, kNetworkName, kRevenuePerVideo}; }
};

SimulatedAdNetwork::Options SimulatedAdNetwork::optionsFor(const engine::Runtime& rt) {
    const auto& ads = rt.settings().ads;
    Options o;
    o.fillRate = ads.fillRate;
    o.loadFailureRate = ads.loadFailureRate;
    o.displayFailureRate = ads.displayFailureRate;
    o.loadSeconds = ads.loadSeconds;
    o.videoSeconds = ads.videoSeconds;
    o.headless = rt.headless();
    o.headlessWatchesToEnd = ads.headlessWatchesToEnd;
    return o;
}

SimulatedAdNetwork::SimulatedAdNetwork(engine::Runtime& rt, Options options)
    : core_(std::make_shared<Core>(*this, rt, options)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // A video still up must not report to a network that is gone.
    if (SimulatedVideoScreen* v = core_->video.get()) {
        v->onClosed = nullptr;
        v->onRewardEarned = nullptr;
        v->onClicked = nullptr;
    }
}

void SimulatedAdNetwork::SetSdkKey(const std::string&) {}

// Only sets a flag, so several calls before the next pump() still give one initialised event.
void SimulatedAdNetwork::InitializeSdk() { core_->initialiseAsked = true; }

void SimulatedAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Core& c = *core_;
    // Noted before the slot is looked at, so a request that is then ignored is recorded too.
    c.loadRequests.push_back(c.rt.clock.time());
    Core::Unit& unit = c.units[adUnitId];
    // A video loaded, loading or on screen is not loaded again, nor announced again.
    if (unit.slot != Core::Slot::Empty) return;
    unit.slot = Core::Slot::Loading;
    unit.loadDoneAt = c.rt.clock.time() + c.options.loadSeconds;
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = core_->units.find(adUnitId);
    return it != core_->units.end() && it->second.slot == Core::Slot::Ready;
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    Core& c = *core_;
    Core::Unit& unit = c.units[adUnitId];
    const AdInfo info = c.info(adUnitId);
    // Tested before the slot is touched: a unit that was ready stays ready when another video is
    // in the way.
    if (c.video) {
        c.inbox.push_back([this, adUnitId, info] {
            OnAdDisplayFailedEvent.raise(adUnitId, {kAnotherAdShowing, "another video is still on screen"}, info);
        });
        return;
    }
    if (unit.slot != Core::Slot::Ready) {
        c.inbox.push_back([this, adUnitId, info] {
            OnAdDisplayFailedEvent.raise(adUnitId, {kNotReady, "no video is ready to show"}, info);
        });
        return;
    }
    // Emptied before the failure draw, so a video that fails to play is used up as well and the
    // unit needs a new load.
    unit.slot = Core::Slot::Empty;  // a video is shown once
    if (c.chance(c.options.displayFailureRate)) {
        c.inbox.push_back([this, adUnitId, info] {
            OnAdDisplayFailedEvent.raise(adUnitId, {kDisplayFailed, "the video could not be played"}, info);
        });
        return;
    }
    SimulatedVideoScreen* video = buildSimulatedVideoScreen(c.rt.world, static_cast<float>(c.options.videoSeconds));
    // At most one of these two flags is set, and neither when there is a window, where the player
    // closes the video.
    video->closesItselfAtEnd = c.options.headless && c.options.headlessWatchesToEnd;
    video->closesAtOnce = c.options.headless && !c.options.headlessWatchesToEnd;
    // The callbacks belong to the screen, which may outlive this object; when the lock fails they
    // queue nothing.
    std::weak_ptr<Core> weak = core_;
    video->onRewardEarned = [weak, adUnitId, info] {
        if (auto core = weak.lock())
            core->inbox.push_back([sdk = &core->sdk, adUnitId, info] {
                sdk->OnAdReceivedRewardEvent.raise(adUnitId, {"reward", 1}, info);
            });
    };
    video->onClicked = [weak, adUnitId, info] {
        if (auto core = weak.lock())
            core->inbox.push_back([sdk = &core->sdk, adUnitId, info] { sdk->OnAdClickedEvent.raise(adUnitId, info); });
    };
    // On a device the video is a screen of its own: the game is paused under it and
    // resumed before it hears that the video was closed.
    video->onClosed = [weak, adUnitId, info] {
        if (auto core = weak.lock())
            core->inbox.push_back([core = core.get(), adUnitId, info] {
                core->rt.world.sendApplicationPause(false);
                core->sdk.OnAdHiddenEvent.raise(adUnitId, info);
            });
    };
    c.video = video;
    c.videoUnit = adUnitId;
    // The pause waits for the next pump() and comes before the displayed event, so handlers of
    // that event already run in a paused game. Revenue is reported once per video, at display,
    // whether or not it is watched to the end.
    c.inbox.push_back([this, adUnitId, info] {
        core_->rt.world.sendApplicationPause(true);
        OnAdDisplayedEvent.raise(adUnitId, info);
        OnAdRevenuePaidEvent.raise(adUnitId, info);
    });
}

void SimulatedAdNetwork::pump() {
    Core& c = *core_;
    if (c.initialiseAsked) {
        c.initialiseAsked = false;
        c.inbox.push_back([this] { OnSdkInitializedEvent.raise(); });
    }
    const double now = c.rt.clock.time();
    for (auto& [id, unit] : c.units) {
        // A load asked for at time 10 with loadSeconds 1 is settled by the first pump() at 11 or
        // later.
        if (unit.slot != Core::Slot::Loading || now < unit.loadDoneAt) continue;
        const std::string unitId = id;
        // Failure is drawn first and fill only if that passes. With loadFailureRate 0.1 and
        // fillRate 0.8, 10% of loads end in a network error, 18% in no fill (0.9 x 0.2) and 72%
        // are ready. Either failure empties the slot, so the unit can be asked for again.
        if (c.chance(c.options.loadFailureRate)) {
            unit.slot = Core::Slot::Empty;
            c.inbox.push_back([this, unitId] {
                OnAdLoadFailedEvent.raise(unitId, {kNetworkError, "the ad server could not be reached"});
            });
        } else if (!c.chance(c.options.fillRate)) {
            unit.slot = Core::Slot::Empty;
            c.inbox.push_back([this, unitId] { OnAdLoadFailedEvent.raise(unitId, {kNoFill, "no fill"}); });
        } else {
            unit.slot = Core::Slot::Ready;
            c.inbox.push_back([this, unitId] { OnAdLoadedEvent.raise(unitId, core_->info(unitId)); });
        }
    }
    // Only what is waiting now: handlers that ask again are answered in a later frame.
    std::deque<std::function<void()>> due;
    // Loads settled above are already in the queue, so their events go out in this same pump().
    due.swap(c.inbox);
    for (auto& event : due) event();
}

const std::vector<double>& SimulatedAdNetwork::loadRequestTimes() const { return core_->loadRequests; }

engine::GameObject* SimulatedAdNetwork::videoScreen() const {
    // Null once no video is up.
    SimulatedVideoScreen* v = core_->video.get();
    return v ? v->gameObject() : nullptr;
}
