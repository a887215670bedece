/*
 * Creates the objects that make sound and touch feedback, and wires them together. buildSound
 * makes the sound manager, hands it to the UI manager, and links it both ways with its two
 * buttons: they call it, and it holds their icons. The rubbing loop gets a separate object and
 * source. buildTouchFeedback puts the shake and the wrong-part flash on the level holder, then
 * builds the phase cue and the finger puff as pairs: a parent that carries the logic and a hidden
 * child that is shown.
 */
#include "screens/sound_setup.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "game/ui_manager.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"
#include "screens/touch_feedback.h"
#include "settings/rubbing_sound.h"
#include "settings/sound_level.h"
#include "settings/sound_manager.h"

namespace palette = scene::palette;
using scene::art;

namespace {
engine::ClipRef clip(const std::string& folder, const std::string& file) {
    return engine::AudioClip::load(folder + "/" + file);
}
}  // namespace

void buildSound(engine::World& world, engine::GameObject* screen, UIManager& ui, int order,
                const std::string& soundsFolder) {
    engine::GameObject* object = world.createObject("SoundManager");
    auto* source = object->addComponent<engine::AudioSource>();
    auto* sound = object->addComponent<SoundManager>();
    sound->audioSource = source;
    sound->tapSound = clip(soundsFolder, "tap.wav");
    sound->winSound = {clip(soundsFolder, "win_1.wav"), clip(soundsFolder, "win_2.wav"),
                       clip(soundsFolder, "win_3.wav"), clip(soundsFolder, "win_common.wav")};
    sound->backgroundMusic = {clip(soundsFolder, "music_1.ogg"), clip(soundsFolder, "music_2.ogg")};
    sound->failSound = clip(soundsFolder, "fail.wav");
    ui.soundManager = sound;

    // The buttons click like all others; their own press switches the setting.
    engine::ui::Button* effects = scene::roundButton(world, screen, "SoundButton", {-420, -836, 0}, 112, palette::sky,
                                                     "sound_on.svg", order, [sound] { sound->SoundOnOff(); });
    // The manager is given the child named "Icon", not the button, together with the picture for
    // each state. The lookup goes by name, so it depends on what roundButton calls that child. The
    // press handlers hold the plain manager pointer, so the manager must live as long as the
    // buttons.
    sound->soundButton = effects->gameObject()->findChild("Icon");
    sound->soundOn = art("sound_on.svg");
    sound->soundOff = art("sound_off.svg");
    engine::ui::Button* music = scene::roundButton(world, screen, "MusicButton", {-280, -836, 0}, 112, palette::grape,
                                                   "music_on.svg", order, [sound] { sound->BackgroundMusicOnOff(); });
    sound->backgroundMusicButton = music->gameObject()->findChild("Icon");
    sound->backgroundMusicOn = art("music_on.svg");
    sound->backgroundMusicOff = art("music_off.svg");

    // The loop needs a source of its own because RubbingSound pauses and stops it; on a shared
    // source that would cut into the other sounds.
    engine::GameObject* rub = world.createObject("RubbingSound");
    auto* rubSource = rub->addComponent<engine::AudioSource>();
    rubSource->clip = clip(soundsFolder, "rub_loop.wav");
    rubSource->loop = true;
    rub->addComponent<RubbingSound>()->audioSource = rubSource;
}

void buildTouchFeedback(engine::World& world, engine::GameObject* levelHolder, const std::string& soundsFolder) {
    levelHolder->addComponent<FrameShake>();
    levelHolder->addComponent<WrongPartFlash>()->crossPicture = art("cross.svg");

    // The cue of a phase change: a ring of stars over the level with a sound of its own,
    // which follows the sound-effects setting.
    engine::GameObject* cue = world.createObject("PhaseCue");
    // The sparkle is a child so that it can be hidden while the cue stays active. PhaseSparkle on
    // the cue then keeps its subscription and its timer.
    engine::GameObject* sparkle = world.createObject("Sparkle", cue);
    auto* chime = sparkle->addComponent<engine::AudioSource>();
    chime->clip = clip(soundsFolder, "phase.wav");
    sparkle->addComponent<SoundLevel>()->audioSource = chime;
    // The stars are direct children of the sparkle because RadialBurst moves its children. Colours
    // alternate: even ones are white, odd ones yellow.
    for (int i = 0; i < 10; ++i) {
        auto* star = world.createObject("Star", sparkle)->addComponent<engine::Sprite>();
        star->picture = art("star.svg");
        star->size = {54, 54};
        star->color = i % 2 ? engine::Color{1, 0.85f, 0.3f, 1} : engine::Color{1, 1, 1, 1};
        star->order = 9998;  // over the level, under the finger's puff
    }
    auto* burst = sparkle->addComponent<RadialBurst>();
    burst->distance = 200;
    // Shorter than the 0.9 seconds PhaseSparkle shows the sparkle by default, so the ring finishes
    // before it is hidden.
    burst->duration = 0.7f;
    sparkle->setActive(false);
    cue->addComponent<PhaseSparkle>()->sparkle = sparkle;
    engine::GameObject* puff = world.createObject("FingerPuff");
    engine::GameObject* ringObject = world.createObject("Ring", puff);
    auto* ring = ringObject->addComponent<engine::Sprite>();
    ring->picture = art("puff.svg");
    ring->size = {200, 200};  // it grows out from under the eraser cursor
    ring->color = {1, 1, 1, 0};
    ring->order = 9999;  // under the eraser cursor, over the level
    // Only the ring is hidden. FingerPuff sits on the parent, so its lateUpdate still runs and can
    // show the ring again.
    ringObject->setActive(false);
    puff->addComponent<FingerPuff>()->ring = ring;
}
