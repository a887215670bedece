// The designer's warnings about levels that load but can be won without thinking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/level_design_check.h"
#include "support/game_fixture.h"
#include "support/level_json.h"

namespace {

using Warnings = std::vector<std::string>;

// Reading a level needs two things in place: the picture that the squares name, present in the
// data folder, and a registry that knows the rule types. Both are made afresh for each test, so no
// test sees another's files.
struct DesignCheck : ::testing::Test {
    TempDir data;
    ComponentRegistry registry;
    void SetUp() override {
        data.write("art/square.svg", kSquareSvg);
        registerGameComponents(registry);
    }
    // Reads the text as a level file, collects its warnings and gives the level back. A level that
    // fails to read yields "unreadable", which matches none of the expected lists, so a typing
    // slip in a case cannot pass as a level without warnings.
    Warnings warningsOf(const std::string& text, LevelDesignOptions options = {}) {
        LevelReadResult r = readLevelText(text, "04-test.json", data.str(), registry);
        EXPECT_TRUE(r) << r.error();
        // EXPECT_TRUE notes the failure but carries on, and ASSERT_TRUE cannot be used in a
        // function that returns a value, so this return keeps r.value() from being reached without
        // a level.
        if (!r) return {"unreadable"};
        Warnings w = levelDesignWarnings(r.value(), options);
        // The release comes after the check, which still needs the trees; the warnings are strings
        // of their own and outlive them.
        releaseLevel(r.value());
        return w;
    }
};

// A phase of the squares A, B, C (C hidden when asked) under rule, with more templates after.
std::string phase(const std::string& name, const std::string& rule, bool hideC = false) {
    // The rule is pasted unescaped between the brackets of "components", so it must be one whole
    // JSON object. A hidden C is written out by hand to carry "active": false, and keeps the place
    // at x = 100 that it has when shown.
    return R"({"name": ")" + name + R"(", "components": [)" + rule + R"(], "children": [)" + squareNode("A", -100, 0) +
           "," + squareNode("B", 0, 0) + "," +
           (hideC
                ? R"({"name": "C", "sprite": "art/square.svg", "size": [10, 10], "position": [100, 0], "active": false})"
                : squareNode("C", 100, 0)) +
           "]}";
}

// The two warnings are separate findings. With A and B to erase and no part to keep, both appear.
// With C to keep but hidden, just the first does: a part is named to stay, yet the player sees
// nothing that must be spared. In a rule of several phases the text also ends with the phase
// number, as in "no part must stay in phase 2".
TEST_F(DesignCheck, WarnsWhereRubbingEverythingWinsOrNothingMustStay) {
    // Two templates in one string, since the type 2 rules name both a win and a tick prefab.
    const std::string tick = R"("win": {"name": "Won"}, "tick": {"name": "Tick"})";
    struct Case {
        const char* name;
        std::string level;
        // Compared as a whole list, so the order of the warnings counts too; an empty list means
        // that the level reads well and draws no warning.
        Warnings expected;
    };
    // Several cases come in pairs that differ in one point. Picking one of A, B, C draws no
    // warning, but offering A and a hidden C does: A is the one candidate in sight, so rubbing
    // everything takes just the one the rule asks for.
    const std::vector<Case> cases = {
        {"type 1 keeping C",
         levelJson(
             phase(
                 "L",
                 R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": ["C"], "winPrefab": "win"})"),
             R"("win": {"name": "Won"})"),
         {}},
        {"type 1 keeping nothing",
         levelJson(
             phase("L", R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A", "B"], "winPrefab": "win"})"),
             R"("win": {"name": "Won"})"),
         {"solved by rubbing everything", "no part must stay"}},
        {"type 1 whose part to keep is hidden",
         levelJson(phase("L", R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": ["C"]})",
                         true)),
         {"solved by rubbing everything"}},
        {"type 1 with nothing to erase",
         levelJson(phase("L", R"({"type": "PrefabLevelControllerType1", "dontDeleteThis": ["C"]})")),
         {"solved by rubbing everything"}},
        {"type 2 keeping C: the stroke ticks nothing",
         levelJson(
             phase(
                 "L",
                 R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "winPrefab": "win", "tick": "tick"})"),
             tick),
         {}},
        {"type 2 keeping nothing",
         levelJson(
             phase(
                 "L",
                 R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A", "B"], "dontCareThis": ["C"], "winPrefab": "win", "tick": "tick"})"),
             tick),
         {"solved by rubbing everything", "no part must stay"}},
        {"type 3 whose second phase keeps nothing",
         levelJson(
             phase(
                 "L",
                 R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A"], "dontDeleteThis": ["C"], "nextPhasePrefab": "p2"})"),
             R"("p2": )" +
                 phase("P2",
                       R"({"type": "PrefabLevelControllerType3", "deleteThis": ["B"], "isThisFinalPhase": true})")),
         {"solved by rubbing everything in phase 2", "no part must stay in phase 2"}},
        {"type 3 keeping C in both phases",
         levelJson(
             phase(
                 "L",
                 R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A"], "dontDeleteThis": ["C"], "nextPhasePrefab": "p2"})"),
             R"("p2": )" +
                 phase(
                     "P2",
                     R"({"type": "PrefabLevelControllerType3", "deleteThis": ["B"], "dontDeleteThis": ["C"], "isThisFinalPhase": true})")),
         {}},
        {"pick one of three",
         levelJson(
             phase("L",
                   R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "B", "C"], "go": "stone"})"),
             R"("stone": {"name": "Stone"})"),
         {}},
        {"pick one where only one candidate shows",
         levelJson(
             phase("L", R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "C"], "go": "stone"})",
                   true),
             R"("stone": {"name": "Stone"})"),
         {"solved by rubbing everything"}},
        {"poll of three",
         levelJson(phase("L", R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B", "C"]})")),
         {}},
    };
    // The checks do not stop at a failure, so the trace tells which row a mismatch belongs to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(warningsOf(c.level), c.expected);
    }
}

// One level is judged three ways: plain, as a tutorial, and with a field in the file saying that
// everything goes.
TEST_F(DesignCheck, ALevelThatAsksForEverythingToGoAndTheTutorialAreNotWarnedAbout) {
    std::string level =
        levelJson(phase("L", R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A", "B", "C"]})"));
    // The plain reading must warn first, otherwise the empty lists below would prove nothing. The
    // brackets round the list keep the macro from splitting it at its comma.
    EXPECT_EQ(warningsOf(level), (Warnings{"solved by rubbing everything", "no part must stay"}));
    EXPECT_EQ(warningsOf(level, {.tutorial = true}), Warnings{});
    std::string asked = level;
    // Position 1 is just behind the opening brace, so the field lands at the top level of the
    // file; its trailing comma joins it to the fields that follow.
    asked.insert(1, R"("everythingGoes": true, )");
    EXPECT_EQ(warningsOf(asked), Warnings{});
}

// A text such as "yes" is refused on reading instead of being taken as true or ignored.
TEST_F(DesignCheck, EverythingGoesMustBeTrueOrFalse) {
    std::string level = levelJson(phase("L", R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"]})"));
    level.insert(1, R"("everythingGoes": "yes", )");
    // Calls the reader directly because warningsOf would record the expected refusal as a test
    // failure.
    LevelReadResult r = readLevelText(level, "04-test.json", data.str(), registry);
    ASSERT_FALSE(r);
    // The full message is compared: file name, field, then the rule it broke. The field sits at
    // the top level, so no object path stands before its name.
    EXPECT_EQ(r.error(), "04-test.json: everythingGoes: must be true or false");
}

}  // namespace
