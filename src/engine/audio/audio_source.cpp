/*
 * Maps a component's playback calls onto one numbered voice of the world's audio output, which is
 * looked up afresh for each call. The voice is opened by awake() or by the first sound asked for,
 * and given back in onDestroy(); hiding the object only stops it.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_output.h"
#include "engine/core/world.h"

namespace engine {

AudioOutput* AudioSource::output() const { return serviceFor<AudioOutput>(*this); }

// While no voice could be had, voice_ stays negative and the next call tries again.
bool AudioSource::ensureVoice() {
    if (voice_ < 0)
        if (AudioOutput* out = output()) voice_ = out->openVoice();
    return voice_ >= 0;
}

void AudioSource::awake() {
    if (ensureVoice() && clip) output()->prepare(clip);
}

void AudioSource::Play() {
    if (ensureVoice()) output()->play(voice_, clip, loop, volume);
}

void AudioSource::Stop() {
    if (voice_ >= 0) output()->stop(voice_);
}

void AudioSource::Pause() {
    if (voice_ >= 0) output()->pause(voice_);
}

void AudioSource::UnPause() {
    if (voice_ >= 0) output()->resume(voice_);
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && output() && output()->isPlaying(voice_); }

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (oneShot && ensureVoice()) output()->playOneShot(voice_, oneShot, volume * volumeScale);
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() {
    if (voice_ < 0) return;
    if (AudioOutput* out = output()) out->closeVoice(voice_);
    voice_ = -1;
}

}  // namespace engine
