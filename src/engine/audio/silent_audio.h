#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

// Plays nothing, but follows on its clock exactly what would play: which clip on
// which voice, when it starts, stops, pauses, resumes and runs out.
class SilentAudio : public AudioOutput {
public:
    enum class Kind { Play, OneShot, Stop, Pause, Resume, End };
    struct Event {
        double time;
        int voice;
        Kind kind;
        std::string clip;  // the clip's file name
    };

    explicit SilentAudio(std::function<double()> now);

    int openVoice() override;
    void closeVoice(int voice) override;
    void play(int voice, const ClipRef& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    bool isPlaying(int voice) const override;
    void playOneShot(int voice, const ClipRef& clip, float volume) override;
    void update() override;

    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // File names of every clip sounding now, voices and one-shots alike.
    std::vector<std::string> sounding() const;
    // The clip a voice holds (played or not), empty when none.
    std::string clipOn(int voice) const;

private:
    struct Voice {
        ClipRef clip;
        bool loop = false;
        bool started = false;
        bool paused = false;
        double position = 0;  // seconds into the clip when last started or paused
        double since = 0;     // when it last started or resumed
    };
    struct OneShot {
        std::string clip;
        double ends;
    };
    bool ranOut(const Voice& v) const;
    void record(int voice, Kind kind, const ClipRef& clip);

    std::function<double()> now_;
    std::map<int, Voice> voices_;
    std::vector<OneShot> oneShots_;
    std::vector<Event> events_;
    int nextVoice_ = 0;
};

}  // namespace engine
