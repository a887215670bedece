/*
 * Steps coroutines from the frame loop. begin runs one up to its first wait, each awaitable
 * records in the promise what it waits for, and resumeIfDue checks that record in later frames. An
 * awaited routine is stored in its parent's promise and stepped through the parent, so the owner
 * steps only the outermost one.
 */
#include "engine/core/routine.h"

#include <cassert>
#include <exception>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Errors must not cross the frame loop: the routine ends and the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("timed routine ended by an error: ") + e.what());
    } catch (...) {
        logError("timed routine ended by an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        assert(!handle_.promise().running && "a timed routine was destroyed while it was running");
        handle_.destroy();
    }
}

void Routine::begin(const Clock& clock) {
    if (!handle_) return;
    handle_.promise().clock = &clock;
    resume();
}

void Routine::resume() {
    auto& p = handle_.promise();
    // Reset before the coroutine runs, because the next awaitable it reaches writes its own wait
    // here; a reset afterwards would erase that.
    p.wait = promise_type::Wait::None;
    p.suspendedInFrame = p.clock->frameCount();
    p.running = true;
    handle_.resume();
    p.running = false;
}

bool Routine::resumeIfDue() {
    if (done()) return false;
    auto& p = handle_.promise();
    // A wait begun in frame 10 is first checked in frame 11, even a WaitSeconds of 0.
    if (p.clock->frameCount() <= p.suspendedInFrame) return false;
    switch (p.wait) {
        case promise_type::Wait::Seconds:
            if (p.clock->time() < p.resumeAt) return false;
            break;
        case promise_type::Wait::Until:
            if (p.until && !p.until()) return false;
            break;
        case promise_type::Wait::Child:
            if (p.child) {
                // The child is stepped first, so that when it finishes here the parent goes on in
                // this same call.
                p.child->resumeIfDue();
                if (!p.child->done()) return false;
                p.child.reset();
            }
            break;
        default: break;
    }
    resume();
    return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto& p = parent.promise();
    Routine child = std::move(child_);
    child.begin(*p.clock);
    if (child.done()) return false;  // finished at once: the parent goes straight on
    p.wait = promise_type::Wait::Child;
    p.child = std::make_unique<Routine>(std::move(child));
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    // A wait of 0.5 begun at time 2.0 ends in the first later frame whose time is at least 2.5.
    p.resumeAt = p.clock->time() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { h.promise().wait = Routine::promise_type::Wait::Frame; }

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Until;
    // A copy: the same awaitable may be awaited again.
    p.until = condition_ ? *condition_ : std::function<bool()>{};
}

}  // namespace engine
