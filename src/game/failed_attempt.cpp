/*
 * Passes word of a failed attempt to its subscribers through one shared notification, and tells
 * from the masks whether there was anything to undo.
 */
#include "game/failed_attempt.h"

#include "engine/erase/surface_component.h"

namespace FailedAttempt {

namespace {
engine::Notification& listeners() {
    static engine::Notification n;
    return n;
}
}  // namespace

engine::Notification::Id subscribe(std::function<void()> listener) {
    return listeners().subscribe(std::move(listener));
}

void unsubscribe(engine::Notification::Id id) { listeners().unsubscribe(id); }

void raise() { listeners().raise(); }

bool anyRubbed(std::initializer_list<const std::vector<engine::Ref<ErasablePart>>*> lists) {
    // Null parts and parts without a surface or mask count as untouched; one erased pixel in one
    // part is enough.
    for (const auto* parts : lists)
        for (const auto& part : *parts)
            if (part)
                if (engine::ErasableSurface* s = part->surface())
                    if (engine::CoverageMask* m = s->mask(); m && m->erasedPixels() > 0) return true;
    return false;
}

}  // namespace FailedAttempt
