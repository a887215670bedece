/*
 * Bounds a decoder by the CPU time used since construction and by a shared flag that can end it
 * early.
 */
#include "engine/render/decode_budget.h"

#include <ctime>

namespace engine {

DecodeBudget::DecodeBudget(std::chrono::milliseconds cpu, std::shared_ptr<const std::atomic<bool>> abandoned)
    : cpu_(cpu), start_(0), abandoned_(std::move(abandoned)) {
    // The thread clock counts the calling thread, so construction and spent() belong on the same
    // thread.
    start_ = cpuUsed();
}

std::chrono::nanoseconds DecodeBudget::cpuUsed() const {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
    // Without a per-thread clock the wall time bounds it, which is never less.
    return std::chrono::steady_clock::now().time_since_epoch();
}

bool DecodeBudget::spent() const {
    if (abandoned_ && abandoned_->load(std::memory_order_relaxed)) return true;
    return cpuUsed() - start_ > cpu_;
}

// Meant for after spent() returned true: with the flag unset it names the time limit without
// measuring again.
std::string DecodeBudget::reason() const {
    if (abandoned_ && abandoned_->load(std::memory_order_relaxed)) return "nobody waits for it any more";
    return "decoding it took more than " + std::to_string(cpu_.count()) + " ms of CPU time";
}

}  // namespace engine
