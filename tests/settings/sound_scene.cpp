/*
 * Builds the sound scene the tests share and makes its clips as silent WAV files on the fly.
 * clip() writes the bytes from wavBytes into the scene's temporary folder and loads them through
 * the engine's own loader, so tests exercise real file reading. build() makes the two buttons
 * first and then the manager that refers to them.
 */
#include "sound_scene.h"

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/runtime/runtime.h"

namespace {
// WAV numbers are little-endian, so the lowest byte goes first: 16036, or 0x3EA4, becomes A4 3E 00
// 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
}  // namespace

std::string wavBytes(double seconds, int rate) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string s = "RIFF";
    // The size leaves out its own field and the RIFF tag before it: 44 header bytes less 8 make
    // 36, plus two bytes per sample. One second at 8000 gives 36 + 16000 = 16036.
    put32(s, 36 + samples * 2);
    s += "WAVEfmt ";
    put32(s, 16);
    // Format 1 is plain PCM, and the next 1 is the channel count. With 16-bit mono a sample takes
    // two bytes, hence the byte rate of twice the sample rate and the block size of 2.
    put16(s, 1);
    put16(s, 1);
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, samples * 2);
    s.append(samples * 2, '\0');
    return s;
}

SoundScene::SoundScene(int tracks) : trackCount(tracks) {}

engine::ClipRef SoundScene::clip(const std::string& name, double seconds) {
    return engine::AudioClip::load(files.write(name, wavBytes(seconds)));
}

void SoundScene::build() {
    engine::World& w = game.rt->world;
    engine::GameObject* effects = w.createObject("SoundButton");
    soundPicture = effects->addComponent<engine::ui::Image>();
    engine::GameObject* music = w.createObject("MusicButton");
    musicPicture = music->addComponent<engine::ui::Image>();

    auto tree = engine::GameObject::create("SoundManager");
    auto* source = tree->addComponent<engine::AudioSource>();
    auto* m = tree->addComponent<SoundManager>();
    m->audioSource = source;
    m->tapSound = clip("tap.wav", 0.1);
    // The order matters: the last entry is the common sound and the ones before it are the choices
    // for a win.
    m->winSound = {clip("win_0.wav", 0.5), clip("win_1.wav", 0.5), clip("win_2.wav", 0.5), clip("win_all.wav", 0.8)};
    for (int i = 0; i < trackCount; ++i) m->backgroundMusic.push_back(clip("t" + std::to_string(i) + ".wav", 1.0));
    m->failSound = clip("fail.wav", 0.3);
    m->soundButton = effects;
    m->soundOn = "on.svg";
    m->soundOff = "off.svg";
    m->backgroundMusicButton = music;
    m->backgroundMusicOn = "music_on.svg";
    m->backgroundMusicOff = "music_off.svg";
    sound = w.add(std::move(tree))->getComponent<SoundManager>();
}

// The cast to a reference throws std::bad_cast if the game runs on another audio device.
engine::SilentAudio& SoundScene::audio() const { return dynamic_cast<engine::SilentAudio&>(game.rt->audio()); }

std::vector<std::string> SoundScene::events(engine::SilentAudio::Kind kind) const {
    std::vector<std::string> names;
    for (auto& e : audio().events())
        if (e.kind == kind) names.push_back(e.clip);
    return names;
}
