#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/data_manager.h"
#include "settings/followed_setting.h"

// The soft rubbing loop: it sounds while a finger is down and actually taking
// pixels off a part, with the sound effects on, and stops in the frame the finger lifts.
class RubbingSound : public engine::ComponentOf<RubbingSound> {
public:
    engine::Ref<engine::AudioSource> audioSource;  // holds the looping clip
    // A slow finger does not erase in every frame; the loop waits this long before it pauses.
    float holdOver = 0.12f;

    void lateUpdate() override;
    void onDisable() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    void stop();
    double lastErased_ = -1;
    bool started_ = false;
    FollowedSetting sound_{&DataManager::soundStatus};
};
