#pragma once

#include <chrono>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace engine {

// Work that runs beside the frames on a thread of its own where the platform
// has threads, and otherwise (a browser page without them, or no thread to be
// had) on the main thread when its result is first asked for.
#ifdef RUBOUT_NO_THREADS
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> startAside(Work&& work) {
    if constexpr (kThreadsAvailable) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had just now: the work waits for its result to be asked.
        }
    }
    return std::async(std::launch::deferred, std::forward<Work>(work));
}

// True once get() would not wait for another thread.
template <class T>
bool readyAside(const std::future<T>& pending) {
    return pending.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace engine
