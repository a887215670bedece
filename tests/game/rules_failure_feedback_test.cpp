/*
 * Checks what a judged release sets off besides the verdict: the failure notice, the shake, the
 * fail cue, the red flash, the near-miss note and the sparkle between phases. The tests load a
 * small level, rub a set number of pixels from its squares and release away from the parts. Small
 * listeners subscribe to FailedAttempt and record what it reports, while sounds are counted from
 * the events of the silent audio output. Effects that take time are followed by running frames, 60
 * to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/erase/erasable_surface.h"
#include "engine/i18n/localized_text.h"
#include "game/data_manager.h"
#include "game/failed_attempt.h"
#include "game/screen_note.h"
#include "rules_fixture.h"
#include "screens/screen_effects.h"
#include "screens/touch_feedback.h"
#include "settings/sound_level.h"
#include "settings/sound_manager.h"

namespace {

// Counts the failed attempts raised while it lives.
struct FailureCount {
    // The callback holds this, so the object must stay where it was built until the destructor
    // unsubscribes.
    FailureCount() : id(FailedAttempt::subscribe([this] { ++count; })) {}
    ~FailureCount() { FailedAttempt::unsubscribe(id); }
    int count = 0;
    // Declared after count, so count is already zero when the subscription is made.
    engine::Notification::Id id;
};

// The sound manager with a fail cue of its own, on the scene's silent output.
void addSoundManager(engine::World& w) {
    // The tree is built outside the world and added last, so the source and the clip are in place
    // when the manager enters it.
    auto tree = engine::GameObject::create("SoundManager");
    auto* source = tree->addComponent<engine::AudioSource>();
    auto* sound = tree->addComponent<SoundManager>();
    sound->audioSource = source;
    sound->failSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"fail.wav", "fail.wav", 0.3, false});
    w.add(std::move(tree));
}

// How often the clip was started that way so far.
int clipEvents(RulesScene& scene, engine::SilentAudio::Kind kind, const std::string& clip) {
    int n = 0;
    // The cast to a reference throws if the runtime has some other audio output, so a wrong setup
    // cannot pass as zero events.
    for (auto& e : dynamic_cast<engine::SilentAudio&>(scene.game.rt->audio()).events())
        n += e.kind == kind && e.clip == clip;
    return n;
}

}  // namespace

// A failure is a release that puts rubbed pixels back without any progress; a release
// that solves, ticks a part or undoes nothing is not one.
TEST(FailedAttempt, IsARejectedReleaseThatUndidRubbingInEveryRule) {
    const ThreePartLevels levels;
    const std::string& type1 = levels.type1;
    const std::string& type2 = levels.type2;
    const std::string& type3 = levels.type3;
    const std::string& level27 = levels.level27;
    const std::string& level40 = levels.level40;
    struct Case {
        const char* name;
        // Only a reference, so the ThreePartLevels object has to outlive the cases.
        const std::string& level;
        // Parts that are not named stay whole, and an empty map means a release without any
        // rubbing.
        std::map<std::string, int> erasedPixels;  // of 100 per square
        bool failed;
    };
    // The outcome depends on the rule as much as on the rubbing. A and B fully erased solve type 1
    // but fail level 27, and A alone with a little of C gone ticks a part in type 2, while A alone
    // fails type 3.
    const Case cases[] = {
        {"type 1 protected part rubbed", type1, {{"A", 100}, {"B", 100}, {"C", 40}}, true},
        {"type 1 a target only half done", type1, {{"A", 50}}, true},
        {"type 1 solved", type1, {{"A", 100}, {"B", 100}}, false},
        {"type 1 nothing rubbed", type1, {}, false},
        {"type 2 one part ticked", type2, {{"A", 100}, {"C", 10}}, false},
        {"type 2 nothing ticked", type2, {{"A", 50}}, true},
        {"type 3 not enough", type3, {{"A", 100}}, true},
        {"type 3 nothing rubbed", type3, {}, false},
        {"level 27 two chosen", level27, {{"A", 100}, {"B", 100}}, true},
        {"level 27 one chosen", level27, {{"B", 100}}, false},
        {"level 40 all three", level40, {{"A", 100}, {"B", 100}, {"C", 100}}, true},
        {"level 40 one", level40, {{"B", 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesScene scene;
        ASSERT_NE(scene.load(c.level), nullptr);
        // Subscribed after the level is in, so only the release below is counted.
        FailureCount failures;
        for (auto& [name, pixels] : c.erasedPixels) RulesScene::erasePixels(*scene.part(name), pixels);
        scene.releaseAway();
        EXPECT_EQ(failures.count, c.failed ? 1 : 0);
    }
}

// The shake and the cue come with the failure and leave the level as it was.
TEST(FailedAttempt, ShakesTheLevelBackToRestAndPlaysTheFailCueButNotOnASolvedRelease) {
    const std::string type1 = threeParts(
        R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": ["C"], "winPrefab": "win"})");
    RulesScene scene;
    engine::World& w = scene.game.rt->world;
    auto* shake = scene.holder->addComponent<FrameShake>();
    // The rest position is not the origin, so a shake that ended at zero instead of where it began
    // would show in y.
    scene.holder->setLocalPosition({0, -40, 0});
    addSoundManager(w);
    ASSERT_NE(scene.load(type1), nullptr);
    auto failCues = [&] { return clipEvents(scene, engine::SilentAudio::Kind::OneShot, "fail.wav"); };

    // Half of C is gone and C has to stay, so this release fails.
    RulesScene::erasePixels(*scene.part("C"), 50);
    scene.releaseAway();
    EXPECT_EQ(failCues(), 1);
    EXPECT_TRUE(shake->shaking());
    float widest = 0;
    // The limit of 30 frames, half a second, ends the loop even if the shake never stops.
    for (int i = 0; i < 30 && shake->shaking(); ++i) {
        scene.frames(1);
        engine::Vec3 p = scene.holder->localPosition();
        widest = std::max(widest, std::abs(p.x));
        // The shake is sideways only, so y must hold in each frame and not just at the end.
        EXPECT_FLOAT_EQ(p.y, -40);
    }
    EXPECT_FALSE(shake->shaking()) << "about 0.3 s";
    // The lower bound shows that the holder visibly moved; the upper one keeps the swing within
    // the amplitude.
    EXPECT_GT(widest, 3);
    EXPECT_LE(widest, shake->amplitude);
    // Compared exactly: a small offset left by each failure would add up over many attempts.
    EXPECT_EQ(scene.holder->localPosition().x, 0);
    EXPECT_EQ(scene.holder->localPosition().y, -40);

    // A is the only target here and C came back whole after the failure, so this release solves
    // the level and the cue count stays at 1.
    RulesScene::erasePixels(*scene.part("A"), 100);
    scene.releaseAway();
    EXPECT_EQ(failCues(), 1);
    EXPECT_FALSE(shake->shaking());
}

namespace {
// What the listeners were told of the last failure.
struct FailureSeen {
    FailureSeen()
        : id(FailedAttempt::subscribe([this] {
              ++count;
              // Emptied on each failure, so the list does not mix the parts of two attempts.
              wrong.clear();
              for (auto& part : FailedAttempt::current().wrongParts)
                  if (part) wrong.push_back(part->gameObject()->name());
              almost = FailedAttempt::current().almost;
          })) {}
    ~FailureSeen() { FailedAttempt::unsubscribe(id); }
    int count = 0;
    std::vector<std::string> wrong;
    bool almost = false;
    // Declared last, so the other fields are initialized before the subscription is made.
    engine::Notification::Id id;
};
}  // namespace

// The failure names the parts that had to stay and went too far, and tells a near miss
// (every target started, one short) from a mistake. Judging is unchanged.
TEST(FailedAttempt, NamesTheWrongPartsAndTellsANearMiss) {
    const ThreePartLevels levels;
    struct Case {
        const char* name;
        const std::string& level;
        std::map<std::string, int> erasedPixels;  // of 100 per square
        std::vector<std::string> wrong;
        bool almost;
    };
    // The pairs mark the limits. In type 1 a kept part with 30 of 100 pixels gone is not named,
    // but with 31 it is, and that also rules out a near miss. In type 3 a kept part is not named
    // at 70 but is at 80. A finished with B at 50 or 70 is a near miss, while B at 0, or both at
    // 60, is not.
    const Case cases[] = {
        {"type 1 kept part touched", levels.type1, {{"A", 100}, {"B", 100}, {"C", 40}}, {"C"}, false},
        {"type 1 kept part at the threshold", levels.type1, {{"A", 100}, {"B", 50}, {"C", 30}}, {}, true},
        {"type 1 one target short", levels.type1, {{"A", 100}, {"B", 70}}, {}, true},
        {"type 1 one target untouched", levels.type1, {{"A", 100}}, {}, false},
        {"type 1 both targets short", levels.type1, {{"A", 60}, {"B", 60}}, {}, false},
        {"type 1 short and a kept part touched", levels.type1, {{"A", 100}, {"B", 50}, {"C", 31}}, {"C"}, false},
        {"type 3 kept part erased", levels.type3, {{"A", 100}, {"B", 100}, {"C", 80}}, {"C"}, false},
        {"type 3 kept part only rubbed", levels.type3, {{"A", 100}, {"C", 70}}, {}, false},
        {"type 2 kept part erased with a target", levels.type2, {{"A", 100}, {"C", 80}}, {"C"}, false},
        {"type 2 kept part only rubbed", levels.type2, {{"C", 70}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesScene scene;
        ASSERT_NE(scene.load(c.level), nullptr);
        // Each case is expected to fail exactly once, so a second notice for the same release
        // would also be caught.
        FailureSeen seen;
        for (auto& [name, pixels] : c.erasedPixels) RulesScene::erasePixels(*scene.part(name), pixels);
        scene.releaseAway();
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.wrong, c.wrong);
        EXPECT_EQ(seen.almost, c.almost);
        EXPECT_EQ(DataManager::currentLevel(), 1) << "the rule judged a failure as before";
    }
}

// 0.2 s after a wrong lift the kept part is back, red, under a cross; soon after it wears
// its own colours again. A near miss says "Almost!" and plays no fail cue.
TEST(FailedAttempt, TheWrongPartComesBackRedUnderACrossAndANearMissSaysAlmost) {
    const ThreePartLevels levels;
    RulesScene scene;
    engine::World& w = scene.game.rt->world;
    auto* flash = scene.holder->addComponent<WrongPartFlash>();
    // The fixture's content folder has this picture, so the square stands in for the cross.
    flash->crossPicture = "art/square.svg";
    addSoundManager(w);
    engine::GameObject* noteObject = w.createObject("ScreenNote");
    auto* note = noteObject->addComponent<ScreenNote>();
    note->panel = w.createObject("Panel", noteObject);
    note->caption = w.createObject("Caption", note->panel.get())->addComponent<engine::LocalizedText>();
    // The panel starts hidden, so showing() can only turn true through the failure.
    note->panel->setActive(false);
    ASSERT_NE(scene.load(levels.type1), nullptr);
    auto failCues = [&] { return clipEvents(scene, engine::SilentAudio::Kind::OneShot, "fail.wav"); };
    engine::ErasableSurface* kept = scene.part("C")->surface();
    engine::ErasableSurface* target = scene.part("A")->surface();
    // A copy taken before any rubbing, to compare with once the flash has ended.
    const engine::Color own = kept->color;

    RulesScene::erasePixels(*scene.part("A"), 100);
    // 60 of 100 is well past what type 1 forgives on a kept part, so C is reported as wrong and
    // the attempt is no near miss.
    RulesScene::erasePixels(*scene.part("C"), 60);
    scene.releaseAway();
    scene.frames(12);  // 0.2 s
    EXPECT_EQ(scene.part("C")->erasedFraction(), 0.0f) << "the part is back";
    EXPECT_GT(kept->color.r, 0.9f);
    EXPECT_LT(kept->color.g, 0.4f);
    EXPECT_LT(kept->color.b, 0.4f);
    // The colour was read from C, but the comparison works for A because both squares start out
    // alike.
    EXPECT_EQ(target->color.g, own.g) << "only the wrong part is red";
    EXPECT_NE(kept->gameObject()->findChild("WrongMark"), nullptr);
    EXPECT_EQ(failCues(), 1);
    EXPECT_FALSE(note->showing());
    // This makes 72 frames since the release, or 1.2 s, by which time the tint has to be gone.
    scene.frames(60);
    EXPECT_EQ(kept->color.g, own.g);
    EXPECT_EQ(kept->color.b, own.b);
    // The cross is looked for one frame after the colour, so it may leave a frame later.
    scene.frames(1);
    EXPECT_EQ(kept->gameObject()->findChild("WrongMark"), nullptr);

    // The failed release put A's pixels back, so it has to be erased again in full. With B at 50
    // and C untouched, exactly one target is short.
    RulesScene::erasePixels(*scene.part("A"), 100);
    RulesScene::erasePixels(*scene.part("B"), 50);
    scene.releaseAway();
    EXPECT_TRUE(note->showing());
    EXPECT_EQ(note->term(), "Almost!");
    EXPECT_EQ(failCues(), 1) << "a near miss plays no fail cue";
    // A near miss has no wrong parts, so there is nothing to flash.
    EXPECT_EQ(flash->flashing(), 0);
    // Two seconds are enough for the note to go away by itself.
    scene.frames(120);
    EXPECT_FALSE(note->showing());
}

// A cleared phase sets the sparkle off where its targets were, with its own sound when
// the sound effects are on; a failed release or a win sets nothing off.
TEST(PhaseCue, AClearedPhaseSparklesWhereItsTargetsWereWithItsSoundFollowingTheSetting) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        RulesScene scene;
        // Set before the sound components are created, so they meet the setting from the start.
        DataManager::setSoundStatus(soundOn);
        engine::World& w = scene.game.rt->world;
        engine::GameObject* cue = w.createObject("PhaseCue");
        engine::GameObject* sparkle = w.createObject("Sparkle", cue);
        auto* chime = sparkle->addComponent<engine::AudioSource>();
        chime->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"phase.wav", "phase.wav", 0.7, false});
        sparkle->addComponent<SoundLevel>()->audioSource = chime;
        w.createObject("Star", sparkle)->addComponent<engine::Sprite>();
        sparkle->addComponent<RadialBurst>();
        sparkle->setActive(false);
        // Sits on the parent, which stays active, because the sparkle object itself is switched
        // off between uses.
        auto* sparkles = cue->addComponent<PhaseSparkle>();
        sparkles->sparkle = sparkle;
        // The second phase has the single target D and is marked final, so clearing it wins the
        // level instead of leading to another phase.
        const std::string phase2 =
            R"("phase2": {"name": "Phase2", "components": [{"type": "PrefabLevelControllerType3", )"
            R"("deleteThis": ["D"], "isThisFinalPhase": true, "winPrefab": "win"}], "children": [)" +
            squareNode("D", 0, 100) + "]}, " + R"("win": {"name": "Won"})";
        ASSERT_NE(scene.load(threeParts(R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A", "B"], )"
                                        R"("dontDeleteThis": ["C"], "nextPhasePrefab": "phase2"})",
                                        phase2)),
                  nullptr);
        auto chimes = [&] { return clipEvents(scene, engine::SilentAudio::Kind::Play, "phase.wav"); };

        // Only one of the two targets is erased, so type 3 rejects the release and restores A,
        // which is why A is erased again below.
        RulesScene::erasePixels(*scene.part("A"), 100);
        scene.releaseAway();
        EXPECT_FALSE(sparkle->activeSelf()) << "a failed release is no phase change";
        RulesScene::erasePixels(*scene.part("A"), 100);
        RulesScene::erasePixels(*scene.part("B"), 100);
        // Read before the release, because clearing the phase replaces the level and takes A and B
        // with it.
        const engine::Vec3 a = scene.part("A")->gameObject()->position(), b = scene.part("B")->gameObject()->position();
        scene.releaseAway();
        EXPECT_TRUE(sparkle->activeSelf());
        // The sparkle belongs at the mean of the target positions: targets at x -100 and 0 would
        // put it at -50.
        EXPECT_FLOAT_EQ(sparkle->position().x, (a.x + b.x) / 2);
        EXPECT_FLOAT_EQ(sparkle->position().y, (a.y + b.y) / 2);
        // The sparkle shows with either setting; only its sound depends on it.
        EXPECT_EQ(chimes(), soundOn ? 1 : 0);
        scene.frames(60);
        EXPECT_FALSE(sparkle->activeSelf()) << "gone after a moment";

        // D exists only in the second phase, so finding it proves that the change took place.
        ASSERT_NE(scene.part("D"), nullptr) << "the next phase is in";
        RulesScene::erasePixels(*scene.part("D"), 100);
        scene.releaseAway();
        EXPECT_EQ(DataManager::currentLevel(), 2);
        EXPECT_FALSE(sparkle->activeSelf()) << "the win has celebrations of its own";
        // Same count as before the win, so the win did not start the chime again.
        EXPECT_EQ(chimes(), soundOn ? 1 : 0);
    }
}
