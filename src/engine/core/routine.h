#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class Clock;

// A timed routine: a coroutine that runs at once up to its first wait and
// resumes only in later frames. Its owner (a component) holds it; dropping
// the Routine destroys the coroutine frame, which ends the routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until, Child };
        Wait wait = Wait::None;
        double resumeAt = 0;
        std::function<bool()> until;
        std::unique_ptr<Routine> child;  // the routine this one awaits; ends with it
        uint64_t suspendedInFrame = 0;
        const Clock* clock = nullptr;
        bool running = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    bool running() const { return handle_ && handle_.promise().running; }

    // Runs up to the first wait. Called once by the owner.
    void begin(const Clock& clock);
    // Resumes when its wait is over; returns whether it did.
    bool resumeIfDue();

    // Awaiting a routine runs it at once up to its first wait; the awaiting
    // routine goes on once the child has finished, in the same frame.
    class ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void resume();
    Handle handle_;
};

class Routine::ChildAwaiter {
public:
    explicit ChildAwaiter(Routine child) : child_(std::move(child)) {}
    bool await_ready() const noexcept { return false; }
    // Hands the child to the parent's promise (or drops a finished one), so the
    // awaiter never owns anything once suspended: a second destruction of the
    // awaiter (GCC 12 does that to co_await temporaries) frees nothing twice.
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Routine child_;
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter(std::move(*this)); }

// Awaitables for use inside routines.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the condition holds. GCC 12 (seen with 12.2) may destroy the temporaries of a
// co_await expression twice, so this keeps its condition behind a pointer that a
// second destruction finds empty; and a condition whose captures own memory
// (a string, a shared pointer) must be a named object, not a lambda written
// inside the co_await:  auto ready = [s] {...};  co_await WaitUntil{ready};
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition)
        : condition_(std::make_unique<std::function<bool()>>(std::move(condition))) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::unique_ptr<std::function<bool()>> condition_;
};

// Waits until an asynchronous operation (anything with isDone()) has finished.
template <class Operation>
WaitUntil waitFor(std::shared_ptr<Operation> op) {
    return WaitUntil{[op] { return !op || op->isDone(); }};
}

}  // namespace engine
