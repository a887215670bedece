/*
 * Lets the level solver play whole levels through the runtime's pointer and checks its verdict
 * against the game's own state. The tests only read a level and hand it to solveLevel, instead of
 * placing it with load and erasing mask pixels directly. One test covers a solvable level for each
 * rule, the other a level that has no solution.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data_manager.h"
#include "rules_fixture.h"
#include "support/level_solver.h"

namespace {

// Wraps one rule object and a comma-separated list of nodes into a level. Templates are the named
// members, such as "win", that the rule refers to.
std::string level(const std::string& rule, const std::string& children, const std::string& templates = "") {
    return levelJson(R"({"name": "Level", "components": [)" + rule + R"(], "children": [)" + children + "]}",
                     templates);
}

}  // namespace

// The solver plays each rule's solution through the pointer, around the parts to keep.
TEST(RulesSolver, PlaysEveryRulesSolutionThroughThePointer) {
    // Two targets with a part to keep right between them: the stroke has to go around it.
    const std::string row = squareNode("T1", -300, 0, 120) + "," + squareNode("Keep", 0, 0, 120) + "," +
                            squareNode("T2", 300, 0, 120) + "," + squareNode("Any", 0, 300, 120);
    struct Case {
        std::string name;
        std::string json;
    };
    // The two-phase case can only reach its win through the "two" template, which brings new
    // squares and a rule of its own, so the solver has to carry on after the first phase. In level
    // 27 and level 40 Keep is itself an option, despite its name.
    const std::vector<Case> cases = {
        {"type 1",
         level(
             R"({"type": "PrefabLevelControllerType1", "deleteThis": ["T1", "T2"], "dontDeleteThis": ["Keep"], "dontCareThis": ["Any"], "winPrefab": "win"})",
             row, R"("win": {"name": "Won"})")},
        {"type 1 without a win object",
         level(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["T1", "T2"], "dontDeleteThis": ["Keep"]})",
               row)},
        {"type 2",
         level(
             R"({"type": "PrefabLevelControllerType2", "deleteThis": ["T1", "T2"], "dontDeleteThis": ["Keep"], "tick": "tick", "winPrefab": "win"})",
             row, R"("win": {"name": "Won"}, "tick": {"name": "Tick"})")},
        {"type 3 in two phases",
         level(
             R"({"type": "PrefabLevelControllerType3", "deleteThis": ["T1"], "dontDeleteThis": ["Keep"], "nextPhasePrefab": "two"})",
             row,
             R"("two": {"name": "Two", "components": [{"type": "PrefabLevelControllerType3", "deleteThis": ["U"], "dontDeleteThis": ["V"], "isThisFinalPhase": true, "winPrefab": "win"}],
                          "children": [)" +
                 squareNode("U", 200, -300, 150) + "," + squareNode("V", 0, -300, 150) + R"(]},
                  "win": {"name": "Won"})")},
        {"level 27",
         level(R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["T2", "Keep", "T1"], "go": "stone"})",
               row, R"("stone": {"name": "Stone"})")},
        {"level 40",
         level(R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["Keep", "T1", "T2"], "winPrefab": "win"})",
               row, R"("win": {"name": "Won"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesScene scene;
        // Stays alive during the whole solve, because later phases and win objects come from its
        // templates.
        LoadedLevel loaded = scene.read(c.json);
        SolveResult r = solveLevel(*scene.game.rt, loaded);
        EXPECT_TRUE(r.solved) << r.detail;
        // Checked besides the solver's own answer, so a claim of success counts only if the game
        // moved on to level 2.
        EXPECT_EQ(DataManager::currentLevel(), 2);
        EXPECT_EQ(scene.failRecords(), 0) << "no wrong attempt on the way";
    }
}

TEST(RulesSolver, SaysSoWhenTheLevelCannotBeSolved) {
    // The target lies on top of the part to keep: no stroke erases one and spares the other.
    RulesScene scene;
    // The squares are 100 wide and 10 apart, so only a tenth of T lies clear of K. Erasing more
    // than 0.7 of T therefore reaches over 0.6 of K, twice the 0.3 that type 1 allows.
    LoadedLevel loaded =
        scene.read(level(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["T"], "dontDeleteThis": ["K"]})",
                         squareNode("T", 0, 0, 100) + "," + squareNode("K", 10, 0, 100)));
    SolveResult r = solveLevel(*scene.game.rt, loaded);
    EXPECT_FALSE(r.solved);
    // The detail has to name the level's file, here the fixed name that RulesScene::read passes
    // on, so a failure among many levels can be traced.
    EXPECT_NE(r.detail.find("fixture.json"), std::string::npos) << r.detail;
    EXPECT_EQ(DataManager::currentLevel(), 1);
}
