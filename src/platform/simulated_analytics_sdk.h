#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/adapters/analytics_sdk.h"
#include "engine/core/stoppable_thread.h"

namespace engine {
class Runtime;
}

// A stand-in for the vendor library on the desktop. Its dependency check runs on its own
// worker thread; logged events are appended as JSON lines to analytics.jsonl in the data
// folder. Event names outside the vendor's limits are refused as the vendor would.
class SimulatedAnalyticsSdk : public AnalyticsSdk {
public:
    struct Options {
        std::string dataDir;
        bool available = true;                    // false: the check reports the library missing
        std::chrono::milliseconds checkTime{20};  // how long the check takes
    };

    // The data folder and the build setting analyticsAvailable of the runtime.
    static Options optionsFor(const engine::Runtime& runtime);

    explicit SimulatedAnalyticsSdk(Options options);
    ~SimulatedAnalyticsSdk() override;  // waits for the check to finish

    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void setAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void logEvent(const std::string& name) override;

    bool collecting() const { return collecting_; }
    std::string eventFile() const;

private:
    Options options_;
    std::atomic<bool> collecting_{false};
    std::mutex fileMutex_;
    std::vector<engine::StoppableThread> checks_;
};
