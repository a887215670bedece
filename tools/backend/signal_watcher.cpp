#include "signal_watcher.h"

#include <csignal>
#include <ctime>

#include <pthread.h>

namespace backend {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

SignalWatcher::SignalWatcher(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    thread_ = std::thread([this] { watch(); });
}

SignalWatcher::~SignalWatcher() {
    finished_ = true;
    // Wakes the wait at once; the signal is taken by the watcher and ignored.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
}

void SignalWatcher::watch() {
    const sigset_t set = stopSignals();
    // The time-out is only a safety net: the destructor wakes the wait itself.
    const timespec tick{1, 0};
    while (!finished_) {
        const int signal = sigtimedwait(&set, nullptr, &tick);
        if (signal > 0 && !finished_) onSignal_(signal);
    }
}

}  // namespace backend
