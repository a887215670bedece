/*
 * Flips and stores the two sound settings, keeps their button pictures in step, and plays music
 * and one-shot effects through one shared audio source. Effects test their setting at the moment
 * they are asked for, while update() moves the playlist on when the source has fallen silent and
 * music is on.
 */
#include "settings/sound_manager.h"

#include "engine/audio/audio_output.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/failed_attempt.h"

ClickSoundAction SoundManager::OnSoundClicked;

namespace {
void showPicture(const engine::Ref<engine::GameObject>& button, const std::string& picture) {
    if (!button) return;
    if (auto* image = button->getComponent<engine::ui::Image>()) image->sprite = picture;
}
}  // namespace

void SoundManager::awake() {
    // Decoded while the loading screen is up, not at the first tap.
    engine::AudioOutput* output = engine::serviceFor<engine::AudioOutput>(*this);
    if (!output) return;
    engine::AudioOutput& out = *output;
    out.prepare(tapSound);
    out.prepare(failSound);
    for (auto& clip : winSound) out.prepare(clip);
    for (auto& clip : backgroundMusic) out.prepare(clip);
}

void SoundManager::onEnable() {
    // A near miss is met with a word of encouragement, not the fail cue.
    failSubscription_ = FailedAttempt::subscribe([this] {
        if (!FailedAttempt::current().almost) PlayFailSound();
    });
}

void SoundManager::onDisable() { FailedAttempt::unsubscribe(failSubscription_); }

void SoundManager::start() {
    index = engine::randomRange(0, static_cast<int>(backgroundMusic.size()));
    showPicture(soundButton, DataManager::soundStatus() ? soundOn : soundOff);
    if (DataManager::BackgroundMusicStatus()) {
        showPicture(backgroundMusicButton, backgroundMusicOn);
        // With an empty playlist no index is below the size 0, so the source keeps the clip it
        // had.
        if (audioSource && index < static_cast<int>(backgroundMusic.size())) audioSource->clip = backgroundMusic[index];
    } else {
        showPicture(backgroundMusicButton, backgroundMusicOff);
    }
}

void SoundManager::update() {
    if (!audioSource || backgroundMusic.empty() || audioSource->isPlaying()) return;
    // Switching the music off stops the source, which looks here just like a finished track;
    // without this test the next frame would start another one.
    if (!music_.get()) return;
    // Wraps at the end: with three tracks, index 2 gives 3 >= 3 and so 0. A single track gives 0
    // each time and repeats.
    index = index + 1 >= static_cast<int>(backgroundMusic.size()) ? 0 : index + 1;
    audioSource->clip = backgroundMusic[index];
    audioSource->Play();
}

void SoundManager::SoundOnOff() {
    const bool on = !DataManager::soundStatus();
    DataManager::setSoundStatus(on);
    showPicture(soundButton, on ? soundOn : soundOff);
    engine::logInfo(on ? "sound effects on" : "sound effects off");
    // Raised after the new value is stored, so a subscriber that reads the setting gets the new
    // state.
    OnSoundClicked.raise();
}

void SoundManager::BackgroundMusicOnOff() {
    if (!DataManager::BackgroundMusicStatus()) {
        DataManager::setBackgroundMusicStatus(true);
        showPicture(backgroundMusicButton, backgroundMusicOn);
        engine::logInfo("music on");
        if (audioSource) audioSource->Play();
    } else {
        DataManager::setBackgroundMusicStatus(false);
        showPicture(backgroundMusicButton, backgroundMusicOff);
        engine::logInfo("music off");
        if (audioSource) audioSource->Stop();
    }
}

void SoundManager::playOneShot(const engine::ClipRef& clip) {
    // The common gate for effects: with the setting off, no source or an empty clip, the request
    // is dropped silently.
    if (DataManager::soundStatus() && audioSource && clip) audioSource->PlayOneShot(clip);
}

void SoundManager::PlaySoundTap() { playOneShot(tapSound); }

void SoundManager::PlayWinSound() {
    // A list of fewer than four clips plays nothing, because index 3 is read below whatever the
    // draw gives.
    if (!DataManager::soundStatus() || winSound.size() < 4) return;
    playOneShot(winSound[static_cast<size_t>(engine::randomRange(0, 3))]);
    playOneShot(winSound[3]);
}

void SoundManager::PlayFailSound() { playOneShot(failSound); }

void SoundManager::remapReferences(const engine::CloneMap& map) {
    map.remap(audioSource);
    map.remap(soundButton);
    map.remap(backgroundMusicButton);
}
