#include "engine/core/component.h"

#include <algorithm>
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

World* Component::world() const { return owner_ ? owner_->world() : nullptr; }

const Clock& Component::clock() const { return world()->clock(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->refreshLifecycle();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->inScene() && owner_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    if (!owner_ || !owner_->inScene() || !owner_->activeInHierarchy()) {
        logWarning("a timed routine was started on an inactive object and will not run");
        return;
    }
    uint64_t generation = stopGeneration_;
    ++routinesRunning_;
    routine.begin(clock());
    --routinesRunning_;
    if (!routine.done() && generation == stopGeneration_) routines_.push_back(std::move(routine));
}

void Component::stopAllRoutines() {
    // A routine that is running now is held by its runner, not in the list;
    // the runner drops it once it yields, seeing the generation change.
    routines_.clear();
    ++stopGeneration_;
}

void Component::resumeRoutines() {
    std::vector<Routine> waiting = std::move(routines_);
    routines_.clear();
    uint64_t generation = stopGeneration_;
    ++routinesRunning_;
    for (auto& r : waiting) {
        if (generation != stopGeneration_) break;  // stopped by one of them
        r.resumeIfDue();
    }
    --routinesRunning_;
    if (generation != stopGeneration_) return;
    // Keep the older ones first; those started during this pass were appended meanwhile.
    std::vector<Routine> started = std::move(routines_);
    routines_.clear();
    for (auto& r : waiting)
        if (!r.done()) routines_.push_back(std::move(r));
    for (auto& r : started) routines_.push_back(std::move(r));
}

}  // namespace engine
