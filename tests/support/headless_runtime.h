#pragma once

#include <memory>
#include <optional>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "support/temp_dir.h"

// The engine alone, headless on the fixed-step clock, with a data folder of its
// own; its log is captured and kept off stderr.
struct HeadlessRuntime {
    explicit HeadlessRuntime(double step = 1.0 / 60.0) : HeadlessRuntime(step, true) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame();
    }

    TempDir dir;
    // Installed as the assembly installs its runtime, and gone after it.
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;
    std::unique_ptr<engine::Runtime> rt;

protected:
    HeadlessRuntime(double step, bool headless);
};

// The same engine for a test that draws into a window of its own.
struct WindowedRuntime : HeadlessRuntime {
    WindowedRuntime() : HeadlessRuntime(1.0 / 60.0, false) {}
};
