/*
 * Holds the level list behind a future, whether it is read aside or handed in ready. arrived,
 * levels and settle all lead to take, which empties the future once, keeps the levels and writes
 * the held-back lines to the current log.
 */
#include "game/catalogue_aside.h"

#include <chrono>

#include "engine/core/work_aside.h"

std::shared_ptr<CatalogueAside> CatalogueAside::start(Reading reading) {
    auto aside = std::make_shared<CatalogueAside>(Key{});
    aside->read_ = true;
    aside->pending_ = engine::startAside([reading = std::move(reading)] {
        // The game's log is the main thread's: the lines wait here until the levels are taken.
        engine::Log kept;
        kept.setEchoToStderr(false);
        kept.setCapture(true);
        Read read;
        read.levels = reading(kept);
        read.lines = kept.captured();
        return read;
    });
    return aside;
}

std::shared_ptr<CatalogueAside> CatalogueAside::ready(std::vector<LoadedLevel> levels) {
    auto aside = std::make_shared<CatalogueAside>(Key{});
    // A promise fulfilled in advance gives a future that is ready at once, so given levels follow
    // the same path as read ones.
    std::promise<Read> done;
    done.set_value(Read{std::move(levels), {}});
    aside->pending_ = done.get_future();
    return aside;
}

bool CatalogueAside::arrived() {
    if (!taken_ && !engine::readyAside(pending_)) return false;
    take();
    return true;
}

std::vector<LoadedLevel>& CatalogueAside::levels() {
    take();
    return levels_;
}

void CatalogueAside::settle() {
    // The zero wait only asks for the status. A deferred reading has not begun, and take would run
    // it right here.
    if (read_ && !taken_ && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) take();
}

void CatalogueAside::take() {
    if (taken_) return;
    taken_ = true;
    // A future's get may be called only once, which taken_ ensures.
    Read read = pending_.get();
    levels_ = std::move(read.levels);
    engine::Log& log = engine::Log::current();
    engine::writeCapturedLines(log, read.lines);
    log.info("level catalogue: " + std::to_string(levels_.size()) + " levels");
}
