#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/notification.h"

// A scene object's own sound that follows the sound-effects setting: it plays
// while the setting is on and is paused while it is off.
class SoundLevel : public engine::ComponentOf<SoundLevel> {
public:
    engine::Ref<engine::AudioSource> audioSource;

    void CheckSound();

    void onEnable() override;
    void onDisable() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    engine::Notification::Id subscription_ = 0;
};
