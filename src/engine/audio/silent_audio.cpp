/*
 * Models playback by arithmetic on the now_ clock. Each open voice keeps a clip, an offset into it
 * and the time it last ran from, and whether it plays is worked out from these when asked.
 * One-shots sit in a separate list with their end times, so they neither replace the voice's clip
 * nor follow its pauses. Events are appended by record(), and a clip's natural end gets there only
 * when update() runs.
 */
#include "engine/audio/silent_audio.h"

#include <algorithm>

namespace engine {

namespace {
// The account is for tests and short runs; a long headless run keeps only the recent part.
constexpr size_t kEventsKept = 4096;
}  // namespace

SilentAudio::SilentAudio(std::function<double()> now) : now_(std::move(now)) {}

int SilentAudio::openVoice() {
    voices_[nextVoice_] = {};
    return nextVoice_++;
}

void SilentAudio::closeVoice(int voice) { voices_.erase(voice); }

void SilentAudio::record(int voice, Kind kind, const ClipRef& clip) {
    // At 4096 events the oldest 2048 go in one erase, so the list is not shifted on each later
    // call.
    if (events_.size() >= kEventsKept) events_.erase(events_.begin(), events_.begin() + kEventsKept / 2);
    events_.push_back({now_(), voice, kind, clip ? clip->name : std::string()});
}

bool SilentAudio::ranOut(const Voice& v) const {
    if (!v.started || v.paused || v.loop || !v.clip) return false;
    return v.position + (now_() - v.since) >= v.clip->length;
}

void SilentAudio::play(int voice, const ClipRef& clip, bool loop, float) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Replaces what the voice held without a Stop event; a null clip leaves it empty and not
    // started.
    v = {clip, loop, clip != nullptr, false, 0, now_()};
    if (clip) record(voice, Kind::Play, clip);
}

void SilentAudio::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.started) return;
    it->second.started = false;
    it->second.paused = false;
    record(voice, Kind::Stop, it->second.clip);
}

void SilentAudio::pause(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.started || it->second.paused || ranOut(it->second)) return;
    Voice& v = it->second;
    // Banks the time played so far. A 5 s clip started at 10 and paused at 12 gets position 2;
    // resumed at 20, it runs out at 23.
    v.position += now_() - v.since;
    v.paused = true;
    record(voice, Kind::Pause, v.clip);
}

void SilentAudio::resume(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.since = now_();
    record(voice, Kind::Resume, it->second.clip);
}

bool SilentAudio::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.started && !it->second.paused && !ranOut(it->second);
}

void SilentAudio::playOneShot(int voice, const ClipRef& clip, float) {
    if (!clip) return;
    oneShots_.push_back({clip->name, now_() + clip->length});
    record(voice, Kind::OneShot, clip);
}

void SilentAudio::update() {
    for (auto& [id, v] : voices_)
        if (ranOut(v)) {
            // With started cleared, ranOut() turns false, so the end is logged once, at the time
            // of this update.
            v.started = false;
            record(id, Kind::End, v.clip);
        }
    const double t = now_();
    std::erase_if(oneShots_, [t](const OneShot& s) { return s.ends <= t; });
}

std::vector<std::string> SilentAudio::sounding() const {
    std::vector<std::string> names;
    for (auto& [id, v] : voices_)
        if (v.clip && v.started && !v.paused && !ranOut(v)) names.push_back(v.clip->name);
    const double t = now_();
    for (auto& s : oneShots_)
        if (s.ends > t) names.push_back(s.clip);
    return names;
}

std::string SilentAudio::clipOn(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.clip ? it->second.clip->name : std::string();
}

}  // namespace engine
