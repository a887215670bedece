/*
 * Plays clips through SDL_mixer, where a voice number is also the number of its reserved mixer
 * channel. Short clips are decoded into chunks and played on that channel; streamed clips go
 * through the mixer's single music stream, and musicVoice records which voice holds it. Stop,
 * pause, resume and isPlaying consult that field to reach the right one of the two. Both caches
 * are keyed by path and keep their entries until the output is destroyed.
 */
#include "engine/audio/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
// Voices each keep a channel of their own; one-shots take any of the others.
constexpr int kVoiceChannels = 8;
constexpr int kChannels = 32;

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

// Clamped because the mixer takes a negative volume as a query and changes nothing. With a maximum
// of 128, 0.5 becomes 64.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

struct SdlMixerAudio::Impl {
    bool audioUp = false;
    bool mixerOpen = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;
    std::vector<bool> voiceInUse = std::vector<bool>(kVoiceChannels, false);
    int musicVoice = -1;  // the voice whose clip is the streamed one
    // Opened once each (headers only); the samples are read by the mixer's own thread.
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> musics;

    // The two flags record how far open() got, so an attempt that failed midway undoes only those
    // steps. The caches are emptied by hand because members are destroyed after this body, when
    // the mixer would already be closed.
    ~Impl() {
        if (mixerOpen) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        musics.clear();
        chunks.clear();
        if (mixerOpen) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* chunk(const ClipRef& clip) {
        auto it = chunks.find(clip->path);
        if (it != chunks.end()) return it->second.get();
        std::unique_ptr<Mix_Chunk, ChunkDeleter> c(Mix_LoadWAV(clip->path.c_str()));
        if (!c) logWarning("sound " + clip->path + " cannot be decoded (" + Mix_GetError() + "); it stays silent");
        // A failed load is stored as null too, so a bad file is tried and logged once, not at each
        // play.
        return chunks.emplace(clip->path, std::move(c)).first->second.get();
    }

    Mix_Music* music(const ClipRef& clip) {
        auto it = musics.find(clip->path);
        if (it != musics.end()) return it->second.get();
        std::unique_ptr<Mix_Music, MusicDeleter> m(Mix_LoadMUS(clip->path.c_str()));
        if (!m) logWarning("music " + clip->path + " cannot be opened (" + Mix_GetError() + "); it stays silent");
        return musics.emplace(clip->path, std::move(m)).first->second.get();
    }

    bool validVoice(int voice) const { return voice >= 0 && voice < kVoiceChannels && voiceInUse[voice]; }
};

Result<std::unique_ptr<SdlMixerAudio>> SdlMixerAudio::open() {
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{SDL_GetError()};
    impl->audioUp = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return Failure{Mix_GetError()};
    impl->mixerOpen = true;
    Mix_AllocateChannels(kChannels);
    // Keeps channels 0 to 7 out of the mixer's own choice of a free channel, leaving 24 for
    // one-shots.
    Mix_ReserveChannels(kVoiceChannels);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(std::move(impl)));
}

SdlMixerAudio::SdlMixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlMixerAudio::~SdlMixerAudio() = default;

int SdlMixerAudio::openVoice() {
    for (int i = 0; i < kVoiceChannels; ++i)
        if (!impl_->voiceInUse[i]) {
            impl_->voiceInUse[i] = true;
            return i;
        }
    logWarning("audio: more sound sources than voices; the newest stays silent");
    return -1;
}

void SdlMixerAudio::closeVoice(int voice) {
    if (!impl_->validVoice(voice)) return;
    // Must come before the flag is cleared, since stop() ignores a voice that is not in use.
    stop(voice);
    impl_->voiceInUse[voice] = false;
}

void SdlMixerAudio::play(int voice, const ClipRef& clip, bool loop, float volume) {
    if (!impl_->validVoice(voice)) return;
    // Frees both the channel and the stream, so a voice that changes from a streamed clip to a
    // short one does not sound both. A null clip therefore just silences the voice.
    stop(voice);
    if (!clip) return;
    if (clip->streamed) {
        // One stream at a time: the newest voice to ask takes it over.
        Mix_HaltMusic();
        Mix_Music* m = impl_->music(clip);
        if (!m) return;
        Mix_VolumeMusic(mixVolume(volume));
        // The music call counts plays, so 1 means once; the channel call below counts repeats, so
        // once is 0 there. In both, -1 loops without end.
        if (Mix_PlayMusic(m, loop ? -1 : 1) == 0) impl_->musicVoice = voice;
        return;
    }
    if (Mix_Chunk* c = impl_->chunk(clip)) {
        Mix_Volume(voice, mixVolume(volume));
        Mix_PlayChannel(voice, c, loop ? -1 : 0);
    }
}

void SdlMixerAudio::stop(int voice) {
    if (!impl_->validVoice(voice)) return;
    if (impl_->musicVoice == voice) {
        Mix_HaltMusic();
        impl_->musicVoice = -1;
    }
    Mix_HaltChannel(voice);
}

void SdlMixerAudio::pause(int voice) {
    if (!impl_->validVoice(voice)) return;
    if (impl_->musicVoice == voice) Mix_PauseMusic();
    Mix_Pause(voice);
}

void SdlMixerAudio::resume(int voice) {
    if (!impl_->validVoice(voice)) return;
    if (impl_->musicVoice == voice) Mix_ResumeMusic();
    Mix_Resume(voice);
}

bool SdlMixerAudio::isPlaying(int voice) const {
    if (!impl_->validVoice(voice)) return false;
    // A voice whose stream was taken over by another falls through to its own channel, halted when
    // its music began, and so reads as not playing.
    if (impl_->musicVoice == voice) return Mix_PlayingMusic() && !Mix_PausedMusic();
    return Mix_Playing(voice) && !Mix_Paused(voice);
}

// The voice is ignored, so stopping or pausing it leaves its one-shots sounding. A clip marked as
// streamed is decoded whole here, as the music stream is not used.
void SdlMixerAudio::playOneShot(int, const ClipRef& clip, float volume) {
    if (!clip) return;
    Mix_Chunk* c = impl_->chunk(clip);
    if (!c) return;
    // The channel is known only once the mixer has picked it, so the volume is set afterwards.
    // With no free channel the result is -1 and the sound is dropped.
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

// Fills the same cache that play() reads, so a load failure is also logged here, ahead of the
// first play.
void SdlMixerAudio::prepare(const ClipRef& clip) {
    if (!clip) return;
    if (clip->streamed) impl_->music(clip);
    else impl_->chunk(clip);
}

}  // namespace engine
