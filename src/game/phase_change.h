#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/notification.h"

// A phase of a phased level was cleared and the next one came in. A cue (a sound and a
// sparkle) listens; the rule is not changed by it.
namespace PhaseChange {

engine::Notification::Id subscribe(std::function<void()> listener);
void unsubscribe(engine::Notification::Id id);
// Raised with the world point the cleared phase's targets were gathered round.
void raise(engine::Vec3 at);
// The point of the change being raised.
engine::Vec3 where();

}  // namespace PhaseChange
