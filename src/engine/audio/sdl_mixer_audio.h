#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/core/result.h"

namespace engine {

// Sound through SDL's audio device (the usual SDL audio driver settings apply).
// Short clips are decoded once and mixed on channels; long ones (music) are
// streamed from their file, one at a time.
class SdlMixerAudio : public AudioOutput {
public:
    // A failure with the reason when no audio device can be opened.
    static Result<std::unique_ptr<SdlMixerAudio>> open();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    int openVoice() override;
    void closeVoice(int voice) override;
    void play(int voice, const ClipRef& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    bool isPlaying(int voice) const override;
    void playOneShot(int voice, const ClipRef& clip, float volume) override;
    void prepare(const ClipRef& clip) override;

    struct Impl;

private:
    explicit SdlMixerAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
