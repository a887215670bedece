#pragma once

#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"

// The transport and its records live inside a running engine; without one
// there is nothing to send through, which only a wrongly built test can cause.
inline engine::Runtime& runningEngine(engine::Runtime* rt) {
    if (!rt) throw std::logic_error("no engine running");
    return *rt;
}
// The engine of a component's scene.
inline engine::Runtime& runningEngine(const engine::Component& component) {
    return runningEngine(engine::serviceFor<engine::Runtime>(component));
}
// For the static operations, which have no scene to ask.
inline engine::Runtime& runningEngine() { return runningEngine(engine::StaticEntrySeam::runtime()); }
