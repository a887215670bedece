#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// Where the ticks of a tick-by-tick level go. A tick belongs to the level that earned it
// and then to the win object that replaced that level; once neither is left (the next
// level was loaded), the tick goes too, so ticks never pile up over later levels.
class TickContainer : public engine::ComponentOf<TickContainer> {
public:
    // Takes the tick (keeping its world placement) on behalf of the owner.
    void adopt(engine::GameObject& tick, engine::GameObject& owner);
    // The owner's ticks now belong to its successor.
    void handOver(const engine::GameObject& from, engine::GameObject& to);
    size_t tickCount() const { return ticks_.size(); }

    void lateUpdate() override;

private:
    struct Entry {
        engine::Ref<engine::GameObject> tick;
        engine::Ref<engine::GameObject> owner;
    };
    std::vector<Entry> ticks_;
};
