#pragma once

// A quiet headless engine on a scratch data folder, made once per fuzzing process,
// for targets whose code reaches the preference store or the log.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"

namespace fuzz {

inline std::string scratchFolder(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("rubout-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline engine::Runtime& runtime(const std::string& name, engine::BuildSettings settings = {}) {
    static std::unique_ptr<engine::Runtime> rt = [&] {
        engine::Runtime::Options o;
        o.dataDir = scratchFolder(name);
        o.headless = true;
        o.fixedStep = 1.0 / 60.0;
        o.paceFixedStepWhileRequestsInFlight = false;
        o.settings = std::move(settings);
        auto made = std::make_unique<engine::Runtime>(std::move(o));
        made->log.setEchoToStderr(false);
        return made;
    }();
    // The target's static entry points reach it as the game's do.
    static const engine::StaticEntrySeam::Installation seam{*rt};
    return *rt;
}

}  // namespace fuzz
