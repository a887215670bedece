/*
 * Puts a caption panel on screen and takes it down after a set time. Say and the failed-attempt
 * subscription, held only while the component is enabled, both go through Show, and update does
 * the timing.
 */
#include "game/screen_note.h"

#include "engine/core/game_object.h"
#include "game/failed_attempt.h"

namespace {
constexpr const char* kAlmostTerm = "Almost!";
const std::string kNoTerm;
}  // namespace

void ScreenNote::Say(const std::string& term) {
    if (instance) instance->Show(term);
}

void ScreenNote::Show(const std::string& term) {
    if (caption) caption->setTerm(term);
    if (panel) panel->setActive(true);
    // Restarting the count gives a new note its full time: with 1.8 seconds, a second Show at 1.5
    // keeps the panel up until about 3.3.
    shownFor_ = 0;
}

const std::string& ScreenNote::term() const { return caption ? caption->term() : kNoTerm; }

void ScreenNote::onEnable() {
    failures_ = FailedAttempt::subscribe([this] {
        if (FailedAttempt::current().almost) Show(kAlmostTerm);
    });
}

void ScreenNote::onDisable() { FailedAttempt::unsubscribe(failures_); }

void ScreenNote::update() {
    if (!showing()) return;
    shownFor_ += clock().deltaTime();
    if (shownFor_ >= seconds) panel->setActive(false);
}

void ScreenNote::remapReferences(const engine::CloneMap& map) {
    map.remap(panel);
    map.remap(caption);
}
