/*
 * Gathers ticks under one object and destroys each one when its owner is gone.
 */
#include "game/tick_container.h"

#include <algorithm>

#include "engine/core/world.h"

void TickContainer::adopt(engine::GameObject& tick, engine::GameObject& owner) {
    tick.setParent(gameObject(), true);
    ticks_.push_back({&tick, &owner});
}

void TickContainer::handOver(const engine::GameObject& from, engine::GameObject& to) {
    for (Entry& e : ticks_)
        if (e.owner.get() == &from) e.owner = &to;
}

void TickContainer::lateUpdate() {
    std::erase_if(ticks_, [this](Entry& e) {
        if (!e.tick) return true;
        // An owner waiting to be destroyed already counts as gone, so handOver must run before the
        // next lateUpdate for the ticks to survive the swap.
        if (e.owner && !e.owner->pendingDestroy()) return false;
        world()->destroy(e.tick.get());
        return true;
    });
}
