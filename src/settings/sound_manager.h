#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/notification.h"
#include "engine/core/single_instance.h"
#include "game/data_manager.h"
#include "game/end_of_level_services.h"
#include "settings/followed_setting.h"

// Raised after every press of the sound-effects button.
using ClickSoundAction = engine::Notification;

// The two sound settings and their buttons, the music playlist, and the effects
// played one-shot over the music on the one audio source.
class SoundManager : public engine::SingleInstance<SoundManager, engine::Newcomer::replaces>, public WinSound {
public:
    static constexpr engine::InstanceSlot<SoundManager>& instance = slot;
    static ClickSoundAction OnSoundClicked;

    engine::ClipRef tapSound;
    std::vector<engine::ClipRef> winSound;  // 0 to 2: one of them per win; 3: with every win
    std::vector<engine::ClipRef> backgroundMusic;
    engine::ClipRef failSound;  // a release that put the picture back
    int index = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::GameObject> soundButton;  // carries the image that shows the setting
    std::string soundOn, soundOff;
    engine::Ref<engine::GameObject> backgroundMusicButton;
    std::string backgroundMusicOn, backgroundMusicOff;

    void SoundOnOff();
    void BackgroundMusicOnOff();
    void PlaySoundTap();
    void PlayWinSound() override;
    void PlayFailSound();

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    void playOneShot(const engine::ClipRef& clip);
    int failSubscription_ = 0;
    FollowedSetting music_{&DataManager::BackgroundMusicStatus};
};
