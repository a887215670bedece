/*
 * Brings up one engine instance, makes it and its log current, and runs each frame in a fixed
 * order: pointer, clock, then world. Teardown empties the scene before it releases the services.
 */
#include "engine/runtime.h"

#include <cassert>

#include "engine/http/http_client.h"
#include "engine/prefs/preference_store.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(Options options) : options_(std::move(options)) {
    assert(!current_ && "one engine runtime at a time");
    current_ = this;
    Log::setCurrent(&log);
    if (options_.fixedStep > 0) clock.setFixedStep(options_.fixedStep);
    prefs_ = PreferenceStore::open(options_.dataDir);
}

Runtime::~Runtime() {
    // The scene goes first: its components may still use the services below.
    world.setSceneBuilder(nullptr);
    for (auto* root : world.rootObjects()) world.destroyImmediate(root);
    http_.reset();
    prefs_.reset();
    // Cleared after the scene and services are gone, so their destructors can still reach the log
    // and the runtime.
    Log::setCurrent(nullptr);
    current_ = nullptr;
}

HttpClient& Runtime::http() {
    if (!http_) http_ = std::make_unique<HttpClient>();
    return *http_;
}

void Runtime::frame(double measuredDt) {
    pointer.beginFrame();
    clock.beginFrame(measuredDt);
    world.runFrame();
}

}  // namespace engine
