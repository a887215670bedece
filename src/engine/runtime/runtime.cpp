/*
 * Owns the engine's services, publishes them to the scene through the world's service registry and
 * drives the frames. The HTTP client and the audio output are made on first use, so code that only
 * inspects or updates them checks for null first. A fixed-step clock can be held to real time
 * while requests are in flight, so that game time does not run ahead of the network.
 */
#include "engine/runtime/runtime.h"

#include <stdexcept>
#include <thread>

#include "engine/audio/silent_audio.h"
#include "engine/http/http_client.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/store_durability.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layers.h"

namespace engine {

bool Runtime::OnlyOne::running_ = false;

Runtime::OnlyOne::OnlyOne() {
    // Throwing before the flag is set leaves the running instance's claim intact: a constructor
    // that throws never has its destructor run.
    if (running_) throw std::logic_error("engine: a second runtime was started while one runs");
    running_ = true;
}

Runtime::OnlyOne::~OnlyOne() { running_ = false; }

Runtime::Runtime(Options options) : options_(std::move(options)) {
    Log::setCurrent(&log);
    // A log file that cannot be opened is reported, but does not stop the start.
    if (!options_.logFile.empty() && !log.openFile(options_.logFile))
        log.error("cannot write the log file " + options_.logFile);
    if (options_.fixedStep > 0) clock.setFixedStep(options_.fixedStep);
    // Must come before provideServices(), which dereferences prefs_.
    prefs_ = PreferenceStore::open(options_.dataDir, storeDurability());
    provideServices();
}

void Runtime::provideServices() {
    Services& services = world.services();
    services.provide(*this);
    services.provide(log);
    services.provide(pointer);
    services.provide(camera);
    services.provide(localization);
    services.provide(erasing);
    services.provide(*prefs_);
    services.provide(options_.settings);
    services.provide(options_.device);
    // Given as functions, so the client and the audio output can stay unmade until http() or
    // audio() is called.
    services.provide<HttpClient>([this]() -> HttpClient& { return http(); });
    services.provide<AudioOutput>([this]() -> AudioOutput& { return audio(); });
    strokeOnWidgets_.points = [] {
        // Looked up on each call, because the current event system can change or be absent; null
        // then means no stroke points.
        ui::EventSystem* events = ui::EventSystem::current;
        return events ? &events->strokePointsOnLayer(ui::kUiLayer) : nullptr;
    };
    services.provide(strokeOnWidgets_);
}

Runtime::~Runtime() {
    // The scene goes first: its components may still use the services below.
    world.setSceneBuilder(nullptr);
    for (auto* root : world.rootObjects()) world.destroyImmediate(root);
    http_.reset();
    audio_.reset();
    prefs_.reset();
    Log::setCurrent(nullptr);
}

HttpClient& Runtime::http() {
    if (!http_) http_ = std::make_unique<HttpClient>();
    return *http_;
}

AudioOutput& Runtime::audio() {
    if (!audio_) audio_ = std::make_unique<SilentAudio>([this] { return clock.time(); });
    return *audio_;
}

// Destroys the previous output, so a reference obtained earlier from audio() must not be used
// afterwards.
void Runtime::setAudio(std::unique_ptr<AudioOutput> output) { audio_ = std::move(output); }

std::size_t Runtime::requestsInFlight() const { return http_ ? http_->inFlight() : 0; }

bool Runtime::finishRequestsInFlight(std::chrono::milliseconds limit) {
    const std::size_t waiting = requestsInFlight();
    // Zero also covers a client that was never made, so http_ is not null below.
    if (waiting == 0) return true;
    log.info("exit: waiting for " + std::to_string(waiting) + " request(s) in flight");
    if (http_->waitAll(limit)) return true;
    log.warning("exit: " + std::to_string(requestsInFlight()) + " request(s) still in flight after " +
                std::to_string(limit.count()) + " ms; abandoned");
    return false;
}

void Runtime::paceToRealTime() {
    if (!options_.paceFixedStepWhileRequestsInFlight || !clock.isFixedStep() || requestsInFlight() == 0) {
        // Dropping the baseline makes the next group of requests start a new one, instead of being
        // measured against an old start time.
        pacing_ = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!pacing_) {
        pacing_ = true;
        paceStartReal_ = now;
        paceStartGame_ = clock.time();
    }
    // The frame about to run ends at this game time; it may not come before that much real time has passed.
    const double gameElapsed = clock.time() + clock.fixedStep() - paceStartGame_;
    const auto due = paceStartReal_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(gameElapsed));
    if (due > now) std::this_thread::sleep_until(due);
}

void Runtime::frame(double measuredDt) {
    // Runs before the clock advances, since it adds the coming step to the current time itself.
    paceToRealTime();
    pointer.beginFrame();
    clock.beginFrame(measuredDt);
    world.runFrame();
    if (audio_) audio_->update();
    // Changes the store could not write are retried about once a second, not every frame.
    const auto now = std::chrono::steady_clock::now();
    if (prefs_->unwrittenChanges() > 0 && now - lastStoreCheckpoint_ >= std::chrono::seconds(1)) {
        // Stamped before the attempt, so a checkpoint that fails also waits a second before the
        // next.
        lastStoreCheckpoint_ = now;
        prefs_->checkpoint();
    }
}

}  // namespace engine
