#pragma once

#include <functional>

#include "engine/core/notification.h"
#include "game/erasable_part.h"

// A release judged a failure: the finger had rubbed some of the level away and the
// rule put it back without any progress. Feedback (a shake, a cue) listens; the
// rules themselves are not changed by it.
namespace FailedAttempt {

engine::Notification::Id subscribe(std::function<void()> listener);
void unsubscribe(engine::Notification::Id id);
void raise();

// Whether any of the parts has erased pixels: only then does a reset undo anything.
bool anyRubbed(std::initializer_list<const std::vector<engine::Ref<ErasablePart>>*> lists);

}  // namespace FailedAttempt
