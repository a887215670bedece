#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace backend {

// Turns SIGINT and SIGTERM into a call on a thread of its own, where it is
// safe to stop the server. Make it before any other thread: the signals are
// blocked in the thread that makes it and so in every thread started later.
class SignalWatcher {
public:
    explicit SignalWatcher(std::function<void(int signal)> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    void watch();

    std::function<void(int)> onSignal_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace backend
