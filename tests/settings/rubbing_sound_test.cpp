/*
 * Checks that the rubbing loop sounds while the finger takes pixels off a picture, rests when
 * nothing comes off and obeys the effects setting. A test queues pointer events, runs a frame to
 * have them handled, and then reads the loop's state or the events recorded by the silent audio.
 * Erased pixels stay erased within a scene, so the position of each touch matters: a drag must
 * reach fresh pixels to be heard.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/erase/erasable_surface.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "settings/rubbing_sound.h"
#include "sound_scene.h"

using Kind = engine::SilentAudio::Kind;

namespace {

// An opaque square picture 400 units wide in the middle of the screen (screen pixels
// equal world units at the default size), and the rubbing loop.
struct RubScene {
    RubScene() {
        engine::World& w = s.game.rt->world;
        // Four bytes per pixel, all 255, make each pixel opaque, so there is something to erase.
        // The 100 pixels are stretched over 400 units, so one pixel covers 4 units.
        engine::PixelImage image{100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 255)};
        auto picture = engine::GameObject::create("Picture");
        auto* surface = picture->addComponent<engine::ErasableSurface>();
        surface->size = {400, 400};
        surface->setPicture(std::move(image));
        w.add(std::move(picture));

        auto rub = engine::GameObject::create("RubbingSound");
        auto* source = rub->addComponent<engine::AudioSource>();
        source->clip = s.clip("rub.wav", 1.2);
        // The source is wired before the tree joins the world, so the component has it from its
        // first frame.
        rub->addComponent<RubbingSound>()->audioSource = source;
        loop = w.add(std::move(rub))->getComponent<engine::AudioSource>();
        s.game.frame();
    }
    engine::PointerInput& pointer() { return s.game.rt->pointer; }
    void frame() { s.game.frame(); }

    SoundScene s;
    engine::AudioSource* loop = nullptr;
};

}  // namespace

TEST(RubbingSound, SoundsOnlyWhileTheFingerErasesAndStopsInTheFrameItLifts) {
    RubScene r;
    EXPECT_FALSE(r.loop->isPlaying());
    r.pointer().pushDown({500, 960});
    r.frame();
    EXPECT_TRUE(r.loop->isPlaying()) << "the first touch took pixels off";
    float x = 500;
    for (int i = 0; i < 10; ++i) {
        // Each step of 8 units crosses two picture pixels, so every frame has something new to
        // take off.
        r.pointer().pushMove({x += 8, 960});
        r.frame();
        EXPECT_TRUE(r.loop->isPlaying()) << i;
    }
    // Held still: nothing more comes off, so the loop rests, and goes on when the finger does.
    r.s.seconds(0.3);
    EXPECT_FALSE(r.loop->isPlaying());
    r.pointer().pushMove({x += 8, 960});
    r.frame();
    EXPECT_TRUE(r.loop->isPlaying());
    // The rest was a pause, so the loop continues with a Resume and the Play count stays at one.
    EXPECT_EQ(r.s.events(Kind::Resume).size(), 1u);

    // The move and the lift arrive in the same frame. The move alone would keep the loop going, so
    // this shows that the lift decides.
    r.pointer().pushMove({x += 8, 960});
    r.pointer().pushUp({x, 960});
    r.frame();
    EXPECT_FALSE(r.loop->isPlaying()) << "stopped in the frame of the lift";
    EXPECT_EQ(r.s.events(Kind::Stop).size(), 1u);
    EXPECT_EQ(r.s.events(Kind::Play).size(), 1u);
}

TEST(RubbingSound, StaysSilentOverNothingErasableAndWithTheEffectsOff) {
    RubScene r;
    // Beside the picture.
    r.pointer().pushDown({100, 300});
    for (int i = 0; i < 10; ++i) {
        r.pointer().pushMove({100.f + 10 * i, 300});
        r.frame();
    }
    r.pointer().pushUp({200, 300});
    r.frame();
    // Over a part of the picture already rubbed clean.
    r.pointer().pushDown({540, 960});
    r.frame();
    r.pointer().pushUp({540, 960});
    r.frame();
    // The touch just made may have started the loop. Clearing its events leaves the check below
    // with the second touch on the same spot.
    r.s.audio().clearEvents();
    r.pointer().pushDown({540, 960});
    r.s.seconds(0.5);
    r.pointer().pushUp({540, 960});
    r.frame();
    EXPECT_TRUE(r.s.events(Kind::Play).empty());

    DataManager::setSoundStatus(false);
    // This drag runs over the picture, from 600 to 690, so the silence comes from the setting and
    // not from a lack of pixels.
    r.pointer().pushDown({600, 1000});
    for (int i = 0; i < 10; ++i) {
        r.pointer().pushMove({600.f + 10 * i, 1000});
        r.frame();
        EXPECT_FALSE(r.loop->isPlaying());
    }
    EXPECT_TRUE(r.s.events(Kind::Play).empty());
}

TEST(RubbingSound, ADragReadsNoSettingFromTheStoreAndFollowsASetAtOnce) {
    RubScene r;
    const engine::PreferenceStore& store = r.s.game.rt->prefs();
    // Taken after the scene's first frame, so reads made during start-up do not count.
    const std::uint64_t reads = store.fileReads();
    float x = 420;
    r.pointer().pushDown({x, 900});
    // Sixty steps of 4 units carry the finger from 420 to 660, which stays on the picture.
    for (int i = 0; i < 60; ++i) {
        r.pointer().pushMove({x += 4, 900});
        r.frame();
    }
    EXPECT_TRUE(r.loop->isPlaying());
    EXPECT_LE(store.fileReads(), reads + 1) << "one read at the touch at most, none per frame";

    DataManager::setSoundStatus(false);
    // The finger is still down and moves on to fresh pixels after each change of the setting. Held
    // still, the loop would rest anyway and the check would prove nothing.
    r.pointer().pushMove({x += 4, 900});
    r.frame();
    EXPECT_FALSE(r.loop->isPlaying()) << "the effects turned off mid-drag";
    DataManager::setSoundStatus(true);
    r.pointer().pushMove({x += 4, 900});
    r.frame();
    EXPECT_TRUE(r.loop->isPlaying());
}
