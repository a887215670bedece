/*
 * Checks the hint: which parts it highlights under each rule, how the pulse colours their tints,
 * how long pulses live and when a press gives the hint at all. HelpFuntion looks at the level
 * under the holder and starts pulses on the parts its rule picks; a pulse then writes the tint's
 * colour as frames pass. The tests watch it through isLerping, livePulses and the tint itself, so
 * a level must be loaded before the press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/erasable_part.h"
#include "game/help_button.h"
#include "game/rules/level40/prefab_level_controller_level40.h"
#include "platform/ads_manager.h"
#include "rules_fixture.h"

namespace {

const std::string kType1 = threeParts(
    R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "winPrefab": "win"})");
const std::string kType2 = threeParts(
    R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "winPrefab": "win", "tick": "tick"})",
    R"("win": {"name": "Won"}, "tick": {"name": "Tick"})");
const std::string kLevel27 = threeParts(
    R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "B", "C"], "go": "stone", "winPrefab": "win"})",
    R"("win": {"name": "Won"}, "stone": {"name": "Stone"})");
const std::string kLevel40 =
    threeParts(R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B", "C"], "winPrefab": "win"})");

// The rules' scene with the hint in it.
struct HintScene : RulesScene {
    // The hint is given the same holder that levels are placed under, which is how it finds the
    // current one. The frame at the end runs the new components once before a test uses them.
    HintScene() {
        hint = game.rt->world.createObject("Hint")->addComponent<HelpButton>();
        hint->levelManager = holder;
        ads = game.rt->world.createObject("AdsManager")->addComponent<AdsManager>();
        game.frame();
    }
    // Relies on the tint being the third built child of a part. Gives null when the part is not
    // found, so callers can report it by name.
    engine::Sprite* tint(const std::string& part) const {
        ErasablePart* p = this->part(part);
        return p ? p->gameObject()->child(2)->getComponent<engine::Sprite>() : nullptr;
    }
    // In how many frames of the next second each part's tint is written: a pulse writes
    // over a mark that no pulse colour equals (pulse colours are grey levels).
    std::vector<int> writesOverASecond(const std::vector<std::string>& parts) {
        // These fractions are exact in a float, so an untouched tint compares equal to the mark.
        const engine::Color mark{0.5f, 0.25f, 0.125f, 0.75f};
        std::vector<int> writes(parts.size(), 0);
        for (auto& p : parts) {
            EXPECT_NE(tint(p), nullptr) << p << " is not an erasable part";
            // The expectation above does not stop the test, so this return keeps a null tint from
            // being used below.
            if (!tint(p)) return writes;
        }
        for (int f = 0; f < 60; ++f) {
            // The mark is put back before every frame, so a write counts only for the frame it
            // happened in. Two pulses writing one part in the same frame count once, which is why
            // stacking is measured with livePulses.
            for (auto& p : parts) tint(p)->color = mark;
            game.frame();
            for (size_t i = 0; i < parts.size(); ++i)
                if (!(tint(parts[i])->color == mark)) ++writes[i];
        }
        return writes;
    }
    HelpButton* hint = nullptr;
    AdsManager* ads = nullptr;
};

TEST(Hint, PingPongOverLengthOne) {
    struct Case {
        float t, expected;
    };
    // The wave rises over one unit and falls over the next: 1.5 gives 2 - 1.5 = 0.5, and 2.75 is
    // 0.75 into the second round.
    for (const Case& c : {Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 0.5f}, Case{2, 0}, Case{2.75f, 0.75f},
                          Case{3, 1}, Case{4.5f, 0.5f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(HelpButton::pingPong(c.t), c.expected, 1e-5);
    }
}

TEST(Hint, TheFirstBlendIsJustBelowWhite) {
    HintScene s;
    s.load(kType1);
    // No frame runs between the press and the reading, so the first colour must be written during
    // the call itself. It comes to 2 - 1.1667 = 0.8333.
    s.hint->HelpFuntion();
    // t = 1 + 10 x (1/60): the ping-pong gives 2 - t.
    const float expected = 2.0f - (1.0f + 10.0f / 60.0f);
    engine::Color c = s.tint("A")->color;
    EXPECT_NEAR(c.r, expected, 1e-4);
    EXPECT_NEAR(c.a, expected, 1e-4);
    EXPECT_TRUE(s.part("A")->isLerping);
}

TEST(Hint, EachRuleTypeHighlightsItsOwnParts) {
    struct Case {
        const char* name;
        const std::string* level;
        std::vector<bool> pulsing;  // A, B, C
    };
    const std::vector<Case> cases = {
        {"type 1: every part to erase", &kType1, {true, true, false}},
        {"type 2: nothing", &kType2, {false, false, false}},
        {"level 27: the second candidate", &kLevel27, {false, true, false}},
        {"level 40: the third option", &kLevel40, {false, false, true}},
    };
    // A fresh scene for each rule, so pulses and flags from one case cannot show up in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HintScene s;
        s.load(*c.level);
        s.hint->HelpFuntion();
        // Both signs are checked, since a part could be flagged as pulsing while its tint is never
        // written.
        std::vector<int> writes = s.writesOverASecond({"A", "B", "C"});
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(writes[i] > 0, c.pulsing[i]) << "part "
                                                   << "ABC"[i];
            EXPECT_EQ(s.part(std::string(1, "ABC"[i]))->isLerping, c.pulsing[i]) << "part "
                                                                                 << "ABC"[i];
        }
    }
}

TEST(Hint, APressAgainStartsNoSecondPulseOnTypeOneButStacksOnThePoll) {
    struct Case {
        const char* name;
        const std::string* level;
        const char* part;
        int pulsesAfterOnePress, pulsesAfterTwo;
    };
    // Type 1 counts 2 after one press because A and B have a pulse each, and a second press leaves
    // that alone. The other two rules light a single part, and a second press puts another pulse
    // on it, from 1 to 2.
    for (const Case& c : {Case{"type 1", &kType1, "A", 2, 2}, Case{"level 40", &kLevel40, "C", 1, 2},
                          Case{"level 27", &kLevel27, "B", 1, 2}}) {
        SCOPED_TRACE(c.name);
        HintScene s;
        s.load(*c.level);
        s.hint->HelpFuntion();
        EXPECT_EQ(s.hint->livePulses(), c.pulsesAfterOnePress);
        s.frames(7);
        s.hint->HelpFuntion();
        EXPECT_EQ(s.hint->livePulses(), c.pulsesAfterTwo);
        // Every pulse keeps writing its part.
        EXPECT_GT(s.writesOverASecond({c.part})[0], 10);
        // A further second has passed, so this also shows that pulses do not run out by
        // themselves.
        EXPECT_EQ(s.hint->livePulses(), c.pulsesAfterTwo);
    }
}

// The pulse is added to the part's light, so it can only brighten; from a warm low end it
// stays warm (red over green over blue) on its way to white, and it really pulses.
TEST(Hint, ThePulseLightsThePartUpWarmly) {
    HintScene s;
    // The low end of the blend, set before the press. Halfway to white it gives 1, 0.86, 0.625
    // with alpha 0.5.
    s.hint->zeroAlpha = {1, 0.72f, 0.25f, 0};
    s.load(kType1);
    s.hint->HelpFuntion();
    float lowest = 1, highest = 0;
    for (int f = 0; f < 60; ++f) {
        s.frames(1);
        engine::Sprite* glow = s.tint("A");
        ASSERT_TRUE(glow);
        EXPECT_TRUE(glow->additive);
        const engine::Color c = glow->color;
        EXPECT_GE(c.r, c.g - 1e-4f);
        EXPECT_GE(c.g, c.b - 1e-4f);
        EXPECT_GE(c.b, 0.25f - 1e-4f);
        // Alpha runs from 0 to 1, so it tells how far the blend has gone; its extremes over a
        // second prove a real swing and not a steady glow.
        lowest = std::min(lowest, c.a);
        highest = std::max(highest, c.a);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

// The choice of parts follows the rule's list and not what is visible at the moment.
TEST(Hint, AHiddenTargetStillGetsItsPulse) {
    HintScene s;
    s.load(kType1);
    s.part("A")->SetShown(false);
    s.hint->HelpFuntion();
    EXPECT_TRUE(s.part("A")->isLerping);
    EXPECT_GT(s.writesOverASecond({"A"})[0], 10);
}

TEST(Hint, ThePulseEndsWithItsLevel) {
    HintScene s;
    s.load(kType1);
    s.hint->HelpFuntion();
    s.frames(3);
    ASSERT_EQ(s.hint->livePulses(), 2);
    s.game.rt->world.destroy(s.levelRoot());
    // Pulses are given a few frames to notice that their part is gone; the count need not drop at
    // once.
    s.frames(6);
    EXPECT_EQ(s.hint->livePulses(), 0);
}

TEST(Hint, AfterAWinOrWithTooFewPartsNothingHappens) {
    HintScene s;
    s.load(kType1);
    // The win object has replaced the level.
    s.game.rt->world.destroy(s.levelRoot());
    s.frames(1);
    // Stands in for the win object: it sits under the holder but has no rule, so the hint finds
    // nothing to highlight.
    s.game.rt->world.createObject("Won", s.holder);
    s.hint->HelpFuntion();
    EXPECT_EQ(s.hint->livePulses(), 0);

    // A poll with two options only: no third one to highlight.
    s.game.rt->world.destroy(s.levelRoot());
    // Lets the destroyed object leave the holder before the next one is put there.
    s.frames(1);
    // Built by hand, because the level reader refuses a poll with fewer than three options.
    engine::GameObject* poll = s.game.rt->world.createObject("Poll", s.holder);
    auto* rule = poll->addComponent<PrefabLevelControllerLevel40>();
    for (const char* name : {"X", "Y"}) {
        auto* part = s.game.rt->world.createObject(name, poll)->addComponent<ErasablePart>();
        rule->deleteThis.emplace_back(part);
    }
    s.hint->HelpFuntion();
    EXPECT_EQ(s.hint->livePulses(), 0);
    EXPECT_FALSE(rule->deleteThis[0]->isLerping);
    EXPECT_FALSE(rule->deleteThis[1]->isLerping);
}

TEST(HintButton, GivesTheHintOnLevelsOneToThreeAndAsksForAVideoFromFour) {
    struct Case {
        int level;
        bool noAds;
        bool hint;
    };
    // Level 0 is refused like level 4, so the free range has a lower end too. The last case shows
    // that the no-ads toggle lifts the limit.
    for (const Case& c : {Case{1, false, true}, Case{3, false, true}, Case{4, false, false}, Case{25, false, false},
                          Case{0, false, false}, Case{4, true, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.noAds ? ", no ads" : ""));
        HintScene s;
        auto* toggle = s.game.rt->world.createObject("NoAds")->addComponent<engine::ui::Toggle>();
        toggle->setIsOn(c.noAds);
        s.ads->noAdsToggle = toggle;
        DataManager::setCurrentLevel(c.level);
        s.load(kType1);
        // Goes through AdsManager and not straight to HelpFuntion, since the choice between hint
        // and video is made there.
        s.ads->ShowLongAds();
        EXPECT_EQ(s.part("A")->isLerping, c.hint);
        EXPECT_EQ(s.count("needs a rewarded video"), c.hint ? 0 : 1);
        EXPECT_EQ(s.count("\"adWhere\""), 0);  // no ad record either way
    }
}

TEST(Hint, ASecondHintComponentRemovesItself) {
    HintScene s;
    engine::GameObject* other = s.game.rt->world.createObject("Hint 2");
    other->addComponent<HelpButton>();
    // The second component is removed within a frame, and the instance must still be the first
    // one.
    s.frames(1);
    EXPECT_EQ(HelpButton::instance, s.hint);
    EXPECT_EQ(s.game.rt->world.find("Hint 2"), nullptr);
}

}  // namespace
