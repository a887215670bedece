#pragma once

#include <functional>
#include <vector>

#include "engine/core/notification.h"
#include "game/erasable_part.h"

// A release judged a failure: the finger had rubbed some of the level away and the
// rule put it back without any progress. Feedback (a shake, a cue, a red flash)
// listens; the rules themselves are not changed by it.
namespace FailedAttempt {

struct WhatWentWrong {
    // Parts that had to stay and were rubbed too far: what the player did wrong.
    std::vector<engine::Ref<ErasablePart>> wrongParts;
    // Every target was started and only one fell short: no mistake, just not enough.
    bool almost = false;
};

engine::Notification::Id subscribe(std::function<void()> listener);
void unsubscribe(engine::Notification::Id id);
void raise();
void raise(WhatWentWrong failure);
// The failure being raised, for listeners that show what went wrong; empty otherwise.
const WhatWentWrong& current();

// Whether any of the parts has erased pixels: only then does a reset undo anything.
bool anyRubbed(std::initializer_list<const std::vector<engine::Ref<ErasablePart>>*> lists);
// The parts of the list erased beyond the threshold, read as they stand.
std::vector<engine::Ref<ErasablePart>> erasedBeyond(const std::vector<engine::Ref<ErasablePart>>& parts,
                                                    float threshold);

}  // namespace FailedAttempt
