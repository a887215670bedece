/*
 * Runs the level rules against their limits and checks everything a release changes: level number,
 * play count, fail records, win object, help button and vibration. Each case gets a scene of its
 * own, erases a set number of pixels per square and releases once away from the parts. Squares
 * have 100 pixels, so a pixel count is also a percentage. The later tests look closer at the
 * content of a fail record and at the number of pulses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data_manager.h"
#include "rules_fixture.h"

namespace {

// Three squares A, B, C side by side; the rule names them in its lists.
struct Case {
    std::string name;
    std::string level;
    std::map<std::string, int> erasedPixels;  // of 100 per square
    bool solved;
    // Not simply the opposite of solved: in this table type 1 and level 27 write a record for a
    // rejected release, while types 2, 3 and level 40 write none.
    int failRecords;
};

}  // namespace

// Each rule, solved and not, with the threshold edges: exactly 0.7 is not erased, exactly
// 0.3 is not touched, one pixel more is.
TEST(RulesJudging, EachRuleSolvesOrPutsThePartsBack) {
    const ThreePartLevels levels;
    const std::string& type1 = levels.type1;
    const std::string& type2 = levels.type2;
    const std::string& type3 = levels.type3;
    const std::string& level27 = levels.level27;
    const std::string& level40 = levels.level40;
    // With no targets the rule has nothing left to wait for, so a release solves it as long as C
    // is not touched.
    const std::string type1Empty =
        threeParts(R"({"type": "PrefabLevelControllerType1", "dontDeleteThis": ["C"], "winPrefab": "win"})");

    // The limit for protected parts differs by rule. Type 1 rejects C at 31 pixels, while types 2
    // and 3 accept it at 70 and reject it at 71. Level 27 wants exactly one square above 0.7, so B
    // at 71 with C at 70 solves it. Level 40 takes one or two squares, but neither none nor all
    // three.
    const std::vector<Case> cases = {
        {"type 1 all targets, protected untouched", type1, {{"A", 71}, {"B", 100}}, true, 0},
        {"type 1 target at exactly 0.7", type1, {{"A", 70}, {"B", 100}}, false, 1},
        {"type 1 protected at exactly 0.3", type1, {{"A", 100}, {"B", 100}, {"C", 30}}, true, 0},
        {"type 1 protected just above 0.3", type1, {{"A", 100}, {"B", 100}, {"C", 31}}, false, 1},
        {"type 1 one target missing", type1, {{"A", 100}}, false, 1},
        {"type 1 without targets, nothing touched", type1Empty, {}, true, 0},
        {"type 1 without targets, protected touched", type1Empty, {{"C", 40}}, false, 1},
        {"type 2 both targets at once", type2, {{"A", 71}, {"B", 71}}, true, 0},
        {"type 2 protected at 0.7 is not erased", type2, {{"A", 100}, {"B", 100}, {"C", 70}}, true, 0},
        {"type 2 protected above 0.7", type2, {{"A", 100}, {"B", 100}, {"C", 71}}, false, 0},
        {"type 3 final phase solved", type3, {{"A", 71}, {"B", 71}, {"C", 70}}, true, 0},
        {"type 3 target at 0.7", type3, {{"A", 70}, {"B", 100}}, false, 0},
        {"type 3 protected above 0.7", type3, {{"A", 100}, {"B", 100}, {"C", 71}}, false, 0},
        {"level 27 exactly one", level27, {{"B", 71}, {"C", 70}}, true, 0},
        {"level 27 two", level27, {{"A", 100}, {"B", 100}}, false, 1},
        {"level 27 none", level27, {{"A", 70}}, false, 1},
        {"level 40 one option", level40, {{"C", 71}}, true, 0},
        {"level 40 two options", level40, {{"A", 100}, {"C", 100}}, true, 0},
        {"level 40 three options", level40, {{"A", 100}, {"B", 100}, {"C", 100}}, false, 0},
        {"level 40 none", level40, {{"B", 70}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesScene scene;
        // Stops the test on a level that did not load, since the steps below use its parts without
        // checking for null.
        ASSERT_NE(scene.load(c.level), nullptr);
        for (auto& [name, pixels] : c.erasedPixels) RulesScene::erasePixels(*scene.part(name), pixels);
        scene.releaseAway();

        // A fresh scene starts at level 1, so a solved release leads to 2 and a rejected one
        // stays.
        EXPECT_EQ(DataManager::currentLevel(), c.solved ? 2 : 1);
        EXPECT_EQ(DataManager::levelPlayed(), c.solved ? 1 : 0);
        EXPECT_EQ(scene.failRecords(), c.failRecords);
        // Win object, level removal and help button are checked straight after the release, so all
        // three changes must happen within that single frame.
        EXPECT_EQ(scene.find("Won") != nullptr, c.solved) << "win object";
        EXPECT_EQ(scene.find("Level") == nullptr, c.solved) << "the level is replaced by its win object";
        EXPECT_EQ(!scene.helpButton->activeSelf(), c.solved) << "the end-of-level sequence started";
        if (!c.solved) {
            // Every part is back: its fraction reads 0 after the next update.
            scene.frames(1);
            for (const char* name : {"A", "B", "C"}) {
                ErasablePart* part = scene.part(name);
                if (!part) continue;           // a square no list names is a plain picture
                if (!part->shown()) continue;  // ticked, and it stays so
                EXPECT_EQ(part->erasedFraction(), 0.0f) << name;
            }
        }
    }
}

TEST(RulesJudging, AFailRecordNamesTheLevelPlayedAndItsSeconds) {
    RulesScene scene;
    // Set before loading, so that the record carries 7 and not the starting level.
    DataManager::setCurrentLevel(7);
    scene.load(threeParts(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"]})"));
    // 740 frames at 60 a second are 12.33 seconds, and the record must show the whole seconds, 12.
    // The spare 20 frames keep the few extra frames of loading and releasing from mattering.
    scene.frames(60 * 12 + 20);  // 12.3 seconds or so on the level clock
    // Nothing has been erased, and type 1 still writes a fail record. A FailedAttempt notification
    // is stricter and needs rubbed pixels that were put back.
    scene.releaseAway();
    EXPECT_EQ(scene.count(R"("level":7,"difficulty":"easy","duration":12,"status":"fail","where":"storymode")"), 1);
}

// A solved level vibrates once; Type 2 also at each ticked target, Type 3 at each phase.
TEST(RulesJudging, VibratesAtEverySuccessTheRuleAcknowledges) {
    struct Pulses {
        std::string name;
        std::string level;
        int pulses;
    };
    // Type 2 gives one pulse for each of A and B and one for the win, three in all. A final type 3
    // phase pulses only when it has a win object, whereas level 40 pulses here without one.
    const std::vector<Pulses> cases = {
        {"type 1",
         threeParts(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A", "B"], "winPrefab": "win"})"), 1},
        {"type 2: two ticks and the win",
         threeParts(
             R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A", "B"], "winPrefab": "win", "tick": "tick"})",
             R"("win": {"name": "Won"}, "tick": {"name": "Tick"})"),
         3},
        {"final type 3 with a win object",
         threeParts(
             R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A", "B"], "isThisFinalPhase": true, "winPrefab": "win"})"),
         1},
        {"final type 3 without a win object",
         threeParts(R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A", "B"], "isThisFinalPhase": true})"),
         0},
        {"level 27",
         threeParts(R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "C"], "go": "stone"})",
                    R"("stone": {"name": "Stone"})"),
         1},
        {"level 40", threeParts(R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B", "C"]})"), 1},
    };
    for (const Pulses& c : cases) {
        SCOPED_TRACE(c.name);
        RulesScene scene;
        scene.load(c.level);
        RulesScene::erasePixels(*scene.part("A"), 100);
        // The case name decides what is erased: names containing "level" erase A alone, as level
        // 27 accepts just one square. The others need B as well, so renaming a case can change its
        // outcome.
        if (c.name.find("level") == std::string::npos) RulesScene::erasePixels(*scene.part("B"), 100);
        scene.releaseAway();
        EXPECT_EQ(DataManager::currentLevel(), 2);
        EXPECT_EQ(scene.pulses(), c.pulses);
    }
}

TEST(RulesJudging, NoPulseWhileVibrationIsOff) {
    RulesScene scene;
    DataManager::setVibrationStatus(false);
    scene.load(threeParts(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "winPrefab": "win"})"));
    RulesScene::erasePixels(*scene.part("A"), 100);
    scene.releaseAway();
    // The level must still be solved; otherwise the missing pulse would prove nothing about the
    // setting.
    EXPECT_EQ(DataManager::currentLevel(), 2);
    EXPECT_EQ(scene.pulses(), 0);
}
