#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioOutput;

// A scene object's own sound: one clip at a time on a voice of the audio output,
// plus one-shots mixed over it. Stops when its object is hidden.
class AudioSource : public ComponentOf<AudioSource> {
public:
    ClipRef clip;
    bool loop = false;
    float volume = 1;

    AudioSource() = default;
    // A clone gets a voice of its own.
    AudioSource(const AudioSource& other)
        : ComponentOf<AudioSource>(other), clip(other.clip), loop(other.loop), volume(other.volume) {}

    void Play();  // the clip from its start
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
    int voice() const { return voice_; }

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioOutput* output() const;
    bool ensureVoice();
    int voice_ = -1;
};

}  // namespace engine
