#pragma once

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "game/level_catalogue.h"

// The level catalogue, read beside the frames while the loading bar fills. The lines its
// reading logs are kept and written to the game's log, from the main thread, when the
// catalogue is first taken, followed by the count of its levels.
class CatalogueAside {
public:
    // Reads the levels, logging to the log it is given.
    using Reading = std::function<std::vector<LoadedLevel>(engine::Log&)>;

    // Starts the reading at once, on a thread of its own where there are threads.
    static std::shared_ptr<CatalogueAside> start(Reading reading);
    // Levels that are in already: a given list, the one file of a level preview.
    static std::shared_ptr<CatalogueAside> ready(std::vector<LoadedLevel> levels);

    struct Key {
    private:
        friend class CatalogueAside;
        Key() = default;
    };
    explicit CatalogueAside(Key) {}
    CatalogueAside(const CatalogueAside&) = delete;
    CatalogueAside& operator=(const CatalogueAside&) = delete;

    // Never waits: whether the levels are in, taking them when they just came.
    bool arrived();
    // Waits for the levels: for what needs them at once (a test, a preview's file watch).
    std::vector<LoadedLevel>& levels();
    // At the end of a run: a reading under way on a thread is waited for and its lines
    // written, so that the log of a short run names the catalogue too. One not begun stays so.
    void settle();

private:
    struct Read {
        std::vector<LoadedLevel> levels;
        std::vector<std::string> lines;  // as the log wrote them, prefix and all
    };
    void take();

    std::future<Read> pending_;  // a reading on a thread is waited for when it goes
    std::vector<LoadedLevel> levels_;
    bool read_ = false;  // by a reading of its own, not given
    bool taken_ = false;
};
