#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Where sound goes. A voice plays one clip at a time from its start and can be
// paused; one-shots are mixed over everything and play to their end. The window
// build plays through the sound device, headless runs and tests through a silent
// output that keeps the same account of what plays.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual int openVoice() = 0;
    virtual void closeVoice(int voice) = 0;
    // From the start, replacing what the voice played.
    virtual void play(int voice, const ClipRef& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    // Sounding: started, not paused, not stopped and not run out.
    virtual bool isPlaying(int voice) const = 0;
    virtual void playOneShot(int voice, const ClipRef& clip, float volume) = 0;
    // Reads what a clip needs ahead of its first use, so that no frame waits on the file.
    virtual void prepare(const ClipRef& /*clip*/) {}
    // Once a frame.
    virtual void update() {}
};

}  // namespace engine
