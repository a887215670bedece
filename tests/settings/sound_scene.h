#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/silent_audio.h"
#include "engine/ui/widgets.h"
#include "settings/sound_manager.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

// A silent PCM WAV file of the given length.
std::string wavBytes(double seconds, int rate = 8000);

// A headless scene with a SoundManager on silent audio: tracks t0, t1, ... of one
// second each, a tap, three win sounds and the common one, and the two buttons.
struct SoundScene {
    explicit SoundScene(int tracks = 3);

    engine::ClipRef clip(const std::string& name, double seconds);
    // Builds the manager; its first frame runs on the next frame.
    void build();
    engine::SilentAudio& audio() const;
    // The clip names of the events of one kind, in order.
    std::vector<std::string> events(engine::SilentAudio::Kind kind) const;
    void seconds(double s) { game.frames(static_cast<int>(s * 60 + 0.5)); }

    HeadlessGame game;
    TempDir files;
    int trackCount;
    SoundManager* sound = nullptr;
    engine::ui::Image* soundPicture = nullptr;
    engine::ui::Image* musicPicture = nullptr;
};
