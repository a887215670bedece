/*
 * Checks the vibration setting through its button picture and through the pulses that come out.
 * VibrationManager::DoVibrate is static, so a pulse needs a running game but no manager object.
 * Tests that count pulses install a recording Haptics in the world's services, while the last one
 * leaves the default in place and counts its log lines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/adapters/haptics.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "settings/vibration_manager.h"
#include "support/game_fixture.h"

namespace {

// Keeps each pulse in order instead of performing it, so a test can compare both the number and
// the pattern.
struct RecordingHaptics : Haptics {
    void play(Pattern pattern) override { played.push_back(pattern); }
    std::vector<Pattern> played;
};

struct VibrationScene {
    VibrationScene() {
        engine::World& w = game.rt->world;
        button = w.createObject("VibrateButton");
        image = button->addComponent<engine::ui::Image>();
        auto tree = engine::GameObject::create("VibrationManager");
        auto* m = tree->addComponent<VibrationManager>();
        m->vibrateButton = button;
        m->vibrateOn = "art/ui/vibrate_on.svg";
        m->vibrateOff = "art/ui/vibrate_off.svg";
        // The world takes ownership of the tree, so the pointer is fetched from the object that
        // add() returns.
        manager = w.add(std::move(tree))->getComponent<VibrationManager>();
        // The manager sets the button's picture from the stored setting by the end of its first
        // frame, so the scene is ready to be checked after this.
        game.frame();
    }
    HeadlessGame game;
    engine::GameObject* button = nullptr;
    engine::ui::Image* image = nullptr;
    VibrationManager* manager = nullptr;
};

}  // namespace

TEST(Vibration, AFreshInstallationVibratesAndShowsTheOnPicture) {
    VibrationScene scene;
    EXPECT_EQ(scene.image->sprite, "art/ui/vibrate_on.svg");
    RecordingHaptics haptics;
    // Declared after haptics and therefore destroyed before it, so the services do not refer to a
    // recorder that is gone.
    HapticsInstallation installed(scene.game.rt->world.services(), haptics);
    VibrationManager::DoVibrate();
    EXPECT_EQ(haptics.played, std::vector<Haptics::Pattern>{Haptics::Pattern::Success});
}

TEST(Vibration, TheButtonFlipsTheSettingAndThePictureAndTwoPressesGoBack) {
    VibrationScene scene;
    RecordingHaptics haptics;
    HapticsInstallation installed(scene.game.rt->world.services(), haptics);
    // Sound is turned off while music and vibration stay on. With settings that differ, a button
    // press that touched the wrong one would show at the end.
    DataManager::setSoundStatus(false);

    scene.manager->VibrateOnOff();
    EXPECT_FALSE(DataManager::vibrationStatus());
    EXPECT_EQ(scene.image->sprite, "art/ui/vibrate_off.svg");
    VibrationManager::DoVibrate();
    EXPECT_TRUE(haptics.played.empty()) << "the setting is read afresh at each pulse";

    scene.manager->VibrateOnOff();
    EXPECT_TRUE(DataManager::vibrationStatus());
    EXPECT_EQ(scene.image->sprite, "art/ui/vibrate_on.svg");
    VibrationManager::DoVibrate();
    // Of the two pulses asked for, one fell in the off period, so the record holds one.
    EXPECT_EQ(haptics.played.size(), 1u);
    EXPECT_FALSE(DataManager::soundStatus()) << "vibration and sound settings are independent";
    EXPECT_TRUE(DataManager::BackgroundMusicStatus());
}

TEST(Vibration, AStoredOffShowsTheOffPictureAtStart) {
    HeadlessGame game;
    // Stored once the game exists and before the manager joins the world, so its first frame
    // already finds the setting off.
    DataManager::setVibrationStatus(false);
    auto* image = game.rt->world.createObject("VibrateButton")->addComponent<engine::ui::Image>();
    auto tree = engine::GameObject::create("VibrationManager");
    auto* m = tree->addComponent<VibrationManager>();
    m->vibrateButton = image->gameObject();
    m->vibrateOn = "on.svg";
    m->vibrateOff = "off.svg";
    game.rt->world.add(std::move(tree));
    game.frame();
    EXPECT_EQ(image->sprite, "off.svg");
}

TEST(Vibration, TheDesktopWritesOneLinePerPulse) {
    HeadlessGame game;
    // Nothing is installed here, so the pulses go to the default service, which writes them to the
    // captured log.
    VibrationManager::DoVibrate();
    VibrationManager::DoVibrate();
    int lines = 0;
    // The comparison gives 0 or 1, so the sum is the number of matching lines.
    for (auto& line : game.logLines()) lines += line.find("haptic pulse: Success") != std::string::npos;
    EXPECT_EQ(lines, 2);
}
