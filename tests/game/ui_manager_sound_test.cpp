#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/silent_audio.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"
#include "screens/touch_feedback.h"
#include "settings/sound_manager.h"
#include "ui_manager_fixture.h"

namespace {
using Kind = engine::SilentAudio::Kind;

std::vector<std::string> oneShots(const GameScreen& s) {
    std::vector<std::string> names;
    for (auto& e : dynamic_cast<engine::SilentAudio&>(s.game.rt->audio()).events())
        if (e.kind == Kind::OneShot) names.push_back(e.clip);
    return names;
}
}  // namespace

// The shipped screen: its buttons click, its sound button silences the clicks, a win sounds.
TEST(GameScreenSound, ButtonsClickAWinSoundsAndTheSoundButtonSilencesBoth) {
    GameScreen s;
    auto* sound = dynamic_cast<SoundManager*>(s.ui->soundManager.get());
    ASSERT_NE(sound, nullptr) << "the screen's win sound is the sound manager's";
    EXPECT_TRUE(sound->audioSource->isPlaying()) << "the music plays from the start";
    s.tap(s.find("GalleryButton"));
    EXPECT_EQ(oneShots(s), std::vector<std::string>{"tap.wav"});
    s.hidePopups();
    s.find("GalleryScreen")->setActive(false);

    s.solveLevel();
    std::vector<std::string> won = oneShots(s);
    ASSERT_EQ(won.size(), 3u);
    EXPECT_EQ(won[1].rfind("win_", 0), 0u) << won[1];
    EXPECT_EQ(won[2], "win_common.wav");

    s.tap(s.find("SoundButton"));
    EXPECT_FALSE(DataManager::soundStatus());
    EXPECT_EQ(oneShots(s).size(), 4u) << "the press itself still clicked";
    s.tap(s.find("VibrationButton"));
    s.solveLevel();
    EXPECT_EQ(oneShots(s).size(), 4u);
    EXPECT_TRUE(sound->audioSource->isPlaying());
}

// A touch on the picture area that erases nothing gets a small puff at the finger; a
// touch on a widget does not.
TEST(GameScreenSound, ATouchOverNothingErasablePuffsAndAButtonDoesNot) {
    GameScreen s;
    auto* puff = s.game.rt->world.findComponent<FingerPuff>();
    ASSERT_NE(puff, nullptr);
    engine::PointerInput& pointer = s.game.rt->pointer;
    const engine::Vec2 middle = s.game.rt->camera.worldToScreen({0, 0, 0});
    pointer.pushDown(middle);
    s.game.frame();
    EXPECT_EQ(puff->puffs(), 1);
    // Rubbing on: at most one puff in every 0.3 s, and only once the finger has moved.
    for (int i = 0; i < 60; ++i) {
        pointer.pushMove({middle.x + (i % 2 ? 60.f : -60.f), middle.y});
        s.game.frame();
    }
    EXPECT_GE(puff->puffs(), 3);
    EXPECT_LE(puff->puffs(), 5);
    pointer.pushUp(middle);
    s.game.frame();
    const int before = puff->puffs();
    s.tap(s.find("GalleryButton"));
    EXPECT_EQ(puff->puffs(), before);
}
