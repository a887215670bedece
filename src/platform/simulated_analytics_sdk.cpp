/*
 * Stands in for an analytics library by appending events to a local file. A dependency check runs
 * in the background and reports through a callback whether the library and its data directory can
 * be used. Logging is separate from it: it depends on the collecting flag and a valid name, and
 * does not look at the check's result.
 */
#include "platform/simulated_analytics_sdk.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;

SimulatedAnalyticsSdk::Options SimulatedAnalyticsSdk::optionsFor(const engine::Runtime& runtime) {
    Options o;
    o.dataDir = runtime.options().dataDir;
    o.available = runtime.settings().analyticsAvailable;
    return o;
}

SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(Options options) : options_(std::move(options)) {}

// Cleared in the body, while all the other members still exist.
SimulatedAnalyticsSdk::~SimulatedAnalyticsSdk() { checks_.clear(); }

std::string SimulatedAnalyticsSdk::eventFile() const {
    return (fs::path(options_.dataDir) / "analytics.jsonl").string();
}

void SimulatedAnalyticsSdk::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // The check works on copies and never touches this object from its own thread. The callback
    // runs on that thread too, except when the thread could not be started; then it runs on the
    // caller's, before this method returns.
    const bool available = options_.available;
    const auto checkTime = options_.checkTime;
    const std::string dataDir = options_.dataDir;
    auto check = [done, available, checkTime, dataDir](const engine::StopSignal& stop) {
        // Sleeps in small steps so that a shutdown does not wait out the whole check.
        const auto until = std::chrono::steady_clock::now() + checkTime;
        while (!stop.stopRequested() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (stop.stopRequested()) return;  // shut down before the answer: nobody waits for it
        if (!available) return done(DependencyStatus::UnavailableMissing);
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as no directory instead of
        // throwing.
        if (dataDir.empty() || !fs::is_directory(dataDir, ec)) return done(DependencyStatus::UnavailablePermission);
        done(DependencyStatus::Available);
    };
    try {
        checks_.emplace_back(check);
    } catch (const std::system_error& e) {
        // Without a thread the check cannot run: answered at once, as a library that failed to start.
        engine::logError(std::string("analytics: could not start the dependency check (") + e.what() + ")");
        done(DependencyStatus::UnavailableOther);
    }
}

void SimulatedAnalyticsSdk::logEvent(const std::string& name) {
    // While collection is off, events are dropped without a log line, even badly named ones.
    if (!collecting_) return;
    if (!validEventName(name)) {
        engine::logWarning("analytics event \"" + name +
                           "\" refused: names are 1 to 40 letters, digits or _, starting with a letter");
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {{"event", name},
                           {"time_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    // Held over opening and writing, so events from several threads do not mix within a line. The
    // stream is declared after the lock and so is closed before the lock is released.
    std::lock_guard lock(fileMutex_);
    std::ofstream out(eventFile(), std::ios::app);
    if (!out) {
        engine::logWarning("analytics event \"" + name + "\" lost: cannot write " + eventFile());
        return;
    }
    out << line.dump() << '\n';
}
