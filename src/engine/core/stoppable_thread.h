#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "engine/core/work_aside.h"

namespace engine {

// Tells a StoppableThread's work that its owner is going.
class StopSignal {
public:
    explicit StopSignal(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    bool stopRequested() const { return flag_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<const std::atomic<bool>> flag_;
};

// A thread that is asked to stop and joined when its owner goes (std::jthread's
// job, which not every standard library here has). Where there are no threads
// the work runs to its end on the calling thread before the constructor returns.
// Throws std::system_error, as std::thread does, when no thread can be started.
class StoppableThread {
public:
    template <class Work>
    explicit StoppableThread(Work work) : stop_(std::make_shared<std::atomic<bool>>(false)) {
        StopSignal signal(stop_);
        if constexpr (kThreadsAvailable) {
            thread_ = std::thread([work = std::move(work), signal = std::move(signal)]() mutable { work(signal); });
        } else {
            work(signal);
        }
    }
    ~StoppableThread() { stopAndJoin(); }
    StoppableThread(StoppableThread&& other) noexcept = default;
    StoppableThread& operator=(StoppableThread&& other) noexcept {
        stopAndJoin();
        stop_ = std::move(other.stop_);
        thread_ = std::move(other.thread_);
        return *this;
    }

private:
    void stopAndJoin() {
        if (stop_) stop_->store(true, std::memory_order_release);
        if (thread_.joinable()) thread_.join();
    }

    std::shared_ptr<std::atomic<bool>> stop_;
    std::thread thread_;
};

}  // namespace engine
