/*
 * Checks the music playlist, the effect sounds, the looping level sounds and the loading of clips
 * against the events that a silent audio device records. A test makes a SoundScene, stores any
 * setting that must hold from the start, calls build() and then runs frames. A scripted random
 * source has to be in place before build(), so that the manager's choice of a starting track comes
 * from the script. Tracks last one second, so the running time tells how many of them must have
 * started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "settings/sound_level.h"
#include "sound_scene.h"

using Kind = engine::SilentAudio::Kind;
using Names = std::vector<std::string>;

namespace {
bool has(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

TEST(SoundManager, AFreshInstallationShowsBothOnPicturesAndPlaysMusicFromTheFirstFrame) {
    SoundScene s;
    s.build();
    s.game.frame();
    EXPECT_EQ(s.soundPicture->sprite, "on.svg");
    EXPECT_EQ(s.musicPicture->sprite, "music_on.svg");
    EXPECT_TRUE(s.sound->audioSource->isPlaying());
    // With nothing stored both settings count as on, and the first frame starts exactly one track.
    EXPECT_EQ(s.events(Kind::Play).size(), 1u);
}

// The first track heard is the one after the random start; then the list in order, round again.
TEST(SoundManager, ThePlaylistRunsInOrderFromTheTrackAfterTheRandomStart) {
    {
        // The script gives start index 2, the last of three tracks, so the next one wraps to t0.
        // Tracks then begin at about 0, 1, 2 and 3 seconds, which makes four starts within 3.5
        // seconds.
        engine::ScriptedRandom start({2});
        SoundScene s(3);
        s.build();
        s.seconds(3.5);
        EXPECT_EQ(s.events(Kind::Play), (Names{"t0.wav", "t1.wav", "t2.wav", "t0.wav"}));
    }
    {
        // With a single track the one after index 0 is index 0 again, so 2.5 seconds hold three
        // starts of t0.
        engine::ScriptedRandom start({0});
        SoundScene s(1);
        s.build();
        s.seconds(2.5);
        EXPECT_EQ(s.events(Kind::Play), (Names{"t0.wav", "t0.wav", "t0.wav"})) << "one track repeats";
    }
}

TEST(SoundManager, TheTwoSettingsAreIndependent) {
    // Start index 0 makes t1 the first track heard, which the Play lists below rely on.
    engine::ScriptedRandom start({0});
    SoundScene s;
    s.build();
    s.game.frame();

    s.sound->SoundOnOff();
    EXPECT_FALSE(DataManager::soundStatus());
    EXPECT_TRUE(DataManager::BackgroundMusicStatus());
    EXPECT_EQ(s.soundPicture->sprite, "off.svg");
    EXPECT_EQ(s.musicPicture->sprite, "music_on.svg");
    EXPECT_TRUE(s.sound->audioSource->isPlaying()) << "the effects setting leaves the music alone";

    // Music off stops it at once and keeps it off; on again replays the current track from its start.
    s.sound->BackgroundMusicOnOff();
    EXPECT_FALSE(DataManager::BackgroundMusicStatus());
    EXPECT_FALSE(DataManager::soundStatus());
    EXPECT_EQ(s.musicPicture->sprite, "music_off.svg");
    EXPECT_FALSE(s.sound->audioSource->isPlaying());
    // Two seconds are twice the length of a track, so a playlist that was still running would have
    // added another Play.
    s.seconds(2);
    EXPECT_EQ(s.events(Kind::Play), (Names{"t1.wav"}));
    s.sound->BackgroundMusicOnOff();
    EXPECT_TRUE(s.sound->audioSource->isPlaying());
    // The second entry is t1 again and not t2: turning the music off does not advance the list.
    EXPECT_EQ(s.events(Kind::Play), (Names{"t1.wav", "t1.wav"}));
    EXPECT_EQ(s.soundPicture->sprite, "off.svg");
}

TEST(SoundManager, MusicOffAtStartStaysSilentUntilTurnedOnThenStartsWithTheTrackAfterTheStart) {
    engine::ScriptedRandom start({1});
    SoundScene s;
    // Stored after the scene has made its game, whose preferences take the value, and before
    // build(), so the manager finds the music off in its first frame.
    DataManager::setBackgroundMusicStatus(false);
    s.build();
    s.seconds(1);
    EXPECT_EQ(s.musicPicture->sprite, "music_off.svg");
    EXPECT_TRUE(s.audio().events().empty());
    EXPECT_EQ(s.sound->audioSource->clip, nullptr) << "no clip is loaded while the music is off";

    s.sound->BackgroundMusicOnOff();
    EXPECT_EQ(s.musicPicture->sprite, "music_on.svg");
    s.game.frame();
    // Start index 1 was drawn while the music was off, and it still decides the first track: the
    // one after it is t2.
    EXPECT_EQ(s.events(Kind::Play), (Names{"t2.wav"}));
}

TEST(SoundManager, AWinPlaysOneOfTheThreeAndTheCommonSoundTogetherOverTheMusic) {
    // The first 0 is used up by the track start. The rest, 1, 2 and 0, pick win_1, win_2 and win_0
    // in the three rounds below, so an extra draw anywhere would shift the expected names.
    engine::ScriptedRandom picks({0, 1, 2, 0});  // the track start, then the win sounds
    SoundScene s;
    s.build();
    s.game.frame();
    for (const char* expected : {"win_1.wav", "win_2.wav", "win_0.wav"}) {
        // Drops the events of the round before, so the list below holds just this win's two
        // sounds.
        s.audio().clearEvents();
        s.sound->PlayWinSound();
        EXPECT_EQ(s.events(Kind::OneShot), (Names{expected, "win_all.wav"}));
        const Names now = s.audio().sounding();
        EXPECT_TRUE(has(now, expected) && has(now, "win_all.wav")) << "the two at the same moment";
        EXPECT_EQ(now.size(), 3u) << "and the music under them";
        // The common sound lasts 0.8 seconds, so after one second both win sounds have ended. A
        // shorter wait would leave them in the count of the next round.
        s.seconds(1);
    }
}

TEST(SoundManager, WithEffectsOffTapsWinsAndFailsAreSilentWhileTheMusicGoesOn) {
    SoundScene s;
    s.build();
    s.game.frame();
    // Both effects are heard first with the setting on; otherwise the silence below could come
    // from a scene that never plays them.
    s.sound->PlaySoundTap();
    s.sound->PlayFailSound();
    EXPECT_EQ(s.events(Kind::OneShot), (Names{"tap.wav", "fail.wav"}));

    s.sound->SoundOnOff();
    s.audio().clearEvents();
    s.sound->PlaySoundTap();
    s.sound->PlayWinSound();
    s.sound->PlayFailSound();
    s.seconds(2.5);
    EXPECT_TRUE(s.events(Kind::OneShot).empty());
    // The first Play was cleared above. In 2.5 seconds the one-second tracks change at least
    // twice, which gives the two new ones.
    EXPECT_GE(s.events(Kind::Play).size(), 2u) << "the playlist went on";
}

TEST(SoundLevel, PausesWithTheEffectsResumesWithThemAndStartsPausedWhenThemAreOff) {
    SoundScene s;
    s.build();
    s.game.frame();
    engine::World& w = s.game.rt->world;
    // As a level's object enters the scene: built first, then added.
    auto addSoundLevel = [&](const std::string& name) {
        // The source gets its clip and the component its source before the tree joins the world,
        // because the sound starts on joining: the checks after each call run no frame in between.
        // The clip loops, so it cannot fall silent by reaching its end.
        auto tree = engine::GameObject::create(name);
        auto* source = tree->addComponent<engine::AudioSource>();
        source->clip = s.clip(name + ".wav", 5);
        source->loop = true;
        tree->addComponent<SoundLevel>()->audioSource = source;
        return w.add(std::move(tree));
    };
    engine::GameObject* ticking = addSoundLevel("clock");
    auto* clockSource = ticking->getComponent<engine::AudioSource>();
    EXPECT_TRUE(clockSource->isPlaying());

    s.sound->SoundOnOff();
    EXPECT_FALSE(clockSource->isPlaying());
    // The click reaches the level sound at once, without a frame, through the listeners kept in
    // SoundManager::OnSoundClicked.
    EXPECT_EQ(s.events(Kind::Pause), (Names{"clock.wav"}));
    engine::GameObject* late = addSoundLevel("bird");
    auto* birdSource = late->getComponent<engine::AudioSource>();
    EXPECT_FALSE(birdSource->isPlaying()) << "enabled while the effects are off";

    s.sound->SoundOnOff();
    EXPECT_TRUE(clockSource->isPlaying());
    EXPECT_TRUE(birdSource->isPlaying());
    EXPECT_EQ(s.events(Kind::Resume), (Names{"clock.wav"})) << "the clock goes on where it was";
    // The bird was never started, so it begins with a Play, whereas the paused clock gets a
    // Resume.
    EXPECT_EQ(s.events(Kind::Play).back(), "bird.wav");

    // A removed sound is never addressed again.
    const size_t before = SoundManager::OnSoundClicked.size();
    w.destroy(late);
    // The frame lets the world finish the removal before the listeners are counted.
    s.game.frame();
    EXPECT_EQ(SoundManager::OnSoundClicked.size(), before - 1);
    s.sound->SoundOnOff();
    // The second pause names the clock alone. A listener left behind by the bird would be called
    // here on a destroyed object.
    EXPECT_EQ(s.events(Kind::Pause), (Names{"clock.wav", "clock.wav"}));
}

TEST(SoundClips, LengthsComeFromTheFileHeadersAndABadFileIsNamedInTheLog) {
    SoundScene s;
    // At the default rate of 8000 the file holds 10000 samples, which gives back 1.25 seconds.
    EXPECT_NEAR(s.clip("one.wav", 1.25)->length, 1.25, 1e-3);
    engine::ClipRef music = engine::AudioClip::load(shippedDataDir() + "/sounds/music_1.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->length, 60);
    EXPECT_TRUE(music->streamed);

    // Each file fails at a different depth: no bytes, no known header, a WAV header that breaks
    // off, and an Ogg signature with noise behind it. The header written by wavBytes is 44 bytes
    // long, so a cut at 30 falls inside the format chunk.
    const std::pair<const char*, std::string> bad[] = {
        {"empty.wav", ""},
        {"text.wav", "not a sound at all"},
        {"cut.wav", wavBytes(1).substr(0, 30)},
        {"noise.ogg", std::string("OggS") + std::string(200, 'x')},
    };
    for (auto& [name, bytes] : bad) {
        EXPECT_EQ(engine::AudioClip::load(s.files.write(name, bytes)), nullptr) << name;
        // A bad file gives null and a log line that holds its name and a colon.
        EXPECT_TRUE(s.game.logContains(std::string(name) + ":")) << name;
    }
    EXPECT_EQ(engine::AudioClip::load(s.files.str() + "/missing.wav"), nullptr);
    EXPECT_TRUE(s.game.logContains("missing.wav: cannot be read"));
}

// Every shipped sound is one the game can use.
TEST(SoundClips, TheShippedSoundsAllLoad) {
    SoundScene s;
    for (const char* name : {"tap.wav", "win_1.wav", "win_2.wav", "win_3.wav", "win_common.wav", "fail.wav",
                             "rub_loop.wav", "music_1.ogg", "music_2.ogg"}) {
        engine::ClipRef c = engine::AudioClip::load(shippedDataDir() + "/sounds/" + name);
        // An assertion rather than an expectation, because the next line reads through the
        // pointer.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length, 0.04) << name;
    }
}

TEST(SoundManager, TheMusicSettingIsReadOnceAndFollowedAfterAnySet) {
    engine::ScriptedRandom start({0});
    SoundScene s;
    DataManager::setBackgroundMusicStatus(false);
    s.build();
    s.game.frame();
    const engine::PreferenceStore& store = s.game.rt->prefs();
    // Counted after the first frame, when the manager has already read its setting.
    const std::uint64_t reads = store.fileReads();
    s.seconds(10);
    EXPECT_EQ(store.fileReads(), reads) << "ten seconds of frames with the music off read nothing";
    EXPECT_TRUE(s.audio().events().empty());

    // Whoever sets it, the next frame follows.
    DataManager::setBackgroundMusicStatus(true);
    // The setter was called directly and not through the manager's button, so the manager can
    // follow only by looking at the setting in its own frame.
    s.game.frame();
    EXPECT_TRUE(s.sound->audioSource->isPlaying());
    // The toggle starts from the value set from outside: it finds the music on and turns it off.
    s.sound->BackgroundMusicOnOff();
    EXPECT_FALSE(s.sound->audioSource->isPlaying());
    s.seconds(1);
    EXPECT_FALSE(s.sound->audioSource->isPlaying()) << "off stays off";
}
