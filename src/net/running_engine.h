#pragma once

#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"

// The transport and its records live inside a running engine; without one
// there is nothing to send through, which only a wrongly built test can cause.
inline engine::Runtime& runningEngine() {
    engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    if (!rt) throw std::logic_error("no engine running");
    return *rt;
}
