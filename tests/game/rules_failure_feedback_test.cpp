/*
 * Pins down which releases count as a failed attempt, and what the player then sees and hears. The
 * first test runs a table of levels through load, erase and release, and counts notifications with
 * FailureCount. The second adds a shake to the level holder and a sound manager to the world, then
 * follows one failure and one solved release in the same scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/touch_feedback.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "game/failed_attempt.h"
#include "rules_fixture.h"
#include "settings/sound_manager.h"

namespace {

// Counts the failed attempts raised while it lives.
struct FailureCount {
    // The callback holds this object's address, so the object must stay where it was built until
    // the destructor unsubscribes. The count is declared before the id and is therefore already
    // zero when the subscription starts.
    FailureCount() : id(FailedAttempt::subscribe([this] { ++count; })) {}
    ~FailureCount() { FailedAttempt::unsubscribe(id); }
    int count = 0;
    engine::Notification::Id id;
};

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
        // A reference into the ThreePartLevels object, which has to outlive the table.
        const std::string& level;
        std::map<std::string, int> erasedPixels;  // of 100 per square
        bool failed;
    };
    // In "type 2 one part ticked", C loses its 10 pixels again, yet the tick on A is progress, so
    // nothing is raised. With A at 50 no part passes the 0.7 limit, and the same rule reports a
    // failure.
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
        // Subscribed after loading, so only the release can be counted.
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
    // A resting place other than zero shows that the shake returns to where the holder stood and
    // not to the origin.
    scene.holder->setLocalPosition({0, -40, 0});
    auto tree = engine::GameObject::create("SoundManager");
    auto* source = tree->addComponent<engine::AudioSource>();
    auto* sound = tree->addComponent<SoundManager>();
    sound->audioSource = source;
    sound->failSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"fail.wav", "fail.wav", 0.3, false});
    // The tree joins the world only after its source and clip are set, so the sound manager never
    // runs there half filled.
    w.add(std::move(tree));
    ASSERT_NE(scene.load(type1), nullptr);
    auto& audio = dynamic_cast<engine::SilentAudio&>(scene.game.rt->audio());
    auto failCues = [&] {
        int n = 0;
        for (auto& e : audio.events()) n += e.kind == engine::SilentAudio::Kind::OneShot && e.clip == "fail.wav";
        return n;
    };

    // Half of the protected square is above the 0.3 limit, so this release fails.
    RulesScene::erasePixels(*scene.part("C"), 50);
    scene.releaseAway();
    EXPECT_EQ(failCues(), 1);
    EXPECT_TRUE(shake->shaking());
    float widest = 0;
    // At 60 frames a second, 0.3 s is about 18 frames; the cap of 30 ends the loop if the shake
    // never stops. Each frame also checks that only x moves.
    for (int i = 0; i < 30 && shake->shaking(); ++i) {
        scene.frames(1);
        engine::Vec3 p = scene.holder->localPosition();
        widest = std::max(widest, std::abs(p.x));
        EXPECT_FLOAT_EQ(p.y, -40);
    }
    EXPECT_FALSE(shake->shaking()) << "about 0.3 s";
    EXPECT_GT(widest, 3);
    EXPECT_LE(widest, shake->amplitude);
    EXPECT_EQ(scene.holder->localPosition().x, 0);
    EXPECT_EQ(scene.holder->localPosition().y, -40);

    // The failure has put C back, so erasing A alone now solves the level. The cue count must stay
    // at the one from before.
    RulesScene::erasePixels(*scene.part("A"), 100);
    scene.releaseAway();
    EXPECT_EQ(failCues(), 1);
    EXPECT_FALSE(shake->shaking());
}
