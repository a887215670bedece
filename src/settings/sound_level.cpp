/*
 * Keeps one audio source in step with the stored sound setting, checking when enabled and at each
 * OnSoundClicked until disabled.
 */
#include "settings/sound_level.h"

#include "game/data_manager.h"
#include "settings/sound_manager.h"

void SoundLevel::onEnable() {
    subscription_ = SoundManager::OnSoundClicked.subscribe([this] { CheckSound(); });
    CheckSound();
}

void SoundLevel::onDisable() { SoundManager::OnSoundClicked.unsubscribe(subscription_); }

void SoundLevel::CheckSound() {
    if (!audioSource) return;
    if (!DataManager::soundStatus()) {
        audioSource->Pause();
    } else if (audioSource->isPlaying()) {
        // Already sounding: playing again would start it over.
    } else {
        // UnPause continues a paused sound where it left off; one that is still silent afterwards
        // is started with Play.
        audioSource->UnPause();
        if (!audioSource->isPlaying()) audioSource->Play();
    }
}

void SoundLevel::remapReferences(const engine::CloneMap& map) { map.remap(audioSource); }
