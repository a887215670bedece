/*
 * Keeps one set of listeners and the point of the latest change, both created on first use.
 */
#include "game/phase_change.h"

namespace PhaseChange {

namespace {
engine::Notification& listeners() {
    static engine::Notification n;
    return n;
}

engine::Vec3& raisedAt() {
    static engine::Vec3 at{};
    return at;
}
}  // namespace

engine::Notification::Id subscribe(std::function<void()> listener) {
    return listeners().subscribe(std::move(listener));
}

void unsubscribe(engine::Notification::Id id) { listeners().unsubscribe(id); }

void raise(engine::Vec3 at) {
    // Stored before the listeners run, since they take no argument and read it through where().
    raisedAt() = at;
    listeners().raise();
}

engine::Vec3 where() { return raisedAt(); }

}  // namespace PhaseChange
