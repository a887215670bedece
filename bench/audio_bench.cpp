#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/audio/silent_audio.h"
#include "support/game_fixture.h"

namespace {
engine::ClipRef shipped(const char* name) { return engine::AudioClip::load(shippedDataDir() + "/sounds/" + name); }

// What the game asks of the audio output in one frame: the music's "still playing?",
// the rubbing loop's, a one-shot now and then, and the output's own frame step.
void frameOfAudio(engine::AudioOutput& out, int music, int rub, const engine::ClipRef& tap, int frame) {
    benchmark::DoNotOptimize(out.isPlaying(music));
    benchmark::DoNotOptimize(out.isPlaying(rub));
    if (frame % 30 == 0) out.playOneShot(music, tap, 1);
    out.update();
}
}  // namespace

static void BM_SilentAudioFrame(benchmark::State& state) {
    double now = 0;
    engine::SilentAudio out([&now] { return now; });
    const int music = out.openVoice(), rub = out.openVoice();
    engine::ClipRef tap = shipped("tap.wav");
    out.play(music, shipped("music_1.ogg"), false, 1);
    out.play(rub, shipped("rub_loop.wav"), true, 1);
    int frame = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        frameOfAudio(out, music, rub, tap, ++frame);
    }
}
BENCHMARK(BM_SilentAudioFrame)->Unit(benchmark::kMicrosecond);

// Through SDL_mixer on the dummy driver (or whatever SDL_AUDIODRIVER names).
static void BM_SdlMixerAudioFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Result<std::unique_ptr<engine::SdlMixerAudio>> opened = engine::SdlMixerAudio::open();
    if (!opened) {
        state.SkipWithError(("no audio device: " + opened.error()).c_str());
        return;
    }
    const std::unique_ptr<engine::SdlMixerAudio> out = std::move(opened).value();
    const int music = out->openVoice(), rub = out->openVoice();
    engine::ClipRef tap = shipped("tap.wav");
    out->prepare(tap);
    out->play(music, shipped("music_1.ogg"), true, 1);
    out->play(rub, shipped("rub_loop.wav"), true, 1);
    int frame = 0;
    for (auto _ : state) frameOfAudio(*out, music, rub, tap, ++frame);
}
BENCHMARK(BM_SdlMixerAudioFrame)->Unit(benchmark::kMicrosecond);
