/*
 * Keeps one listener list and one failure record for the whole program, both created on first use.
 * A raise stores the failure, runs the listeners, then empties the record, so listeners fetch the
 * details through current() rather than as an argument.
 */
#include "game/failed_attempt.h"

#include "engine/erase/erasable_surface.h"

namespace FailedAttempt {

namespace {
engine::Notification& listeners() {
    static engine::Notification n;
    return n;
}

WhatWentWrong& raising() {
    static WhatWentWrong f;
    return f;
}
}  // namespace

engine::Notification::Id subscribe(std::function<void()> listener) {
    return listeners().subscribe(std::move(listener));
}

void unsubscribe(engine::Notification::Id id) { listeners().unsubscribe(id); }

void raise() { raise(WhatWentWrong{}); }

void raise(WhatWentWrong failure) {
    // The record is filled before the listeners run and emptied after. A listener that needs the
    // parts later must copy them, since current() returns a reference to this same record.
    raising() = std::move(failure);
    listeners().raise();
    raising() = WhatWentWrong{};
}

const WhatWentWrong& current() { return raising(); }

bool anyRubbed(std::initializer_list<const std::vector<engine::Ref<ErasablePart>>*> lists) {
    for (const auto* parts : lists)
        for (const auto& part : *parts)
            if (part)
                if (engine::ErasableSurface* s = part->surface())
                    if (engine::CoverageMask* m = s->mask(); m && m->erasedPixels() > 0) return true;
    return false;
}

std::vector<engine::Ref<ErasablePart>> erasedBeyond(const std::vector<engine::Ref<ErasablePart>>& parts,
                                                    float threshold) {
    std::vector<engine::Ref<ErasablePart>> out;
    for (const auto& part : parts)
        if (part && part->erasedFraction() > threshold) out.push_back(part);
    return out;
}

}  // namespace FailedAttempt
