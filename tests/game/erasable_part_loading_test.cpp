/*
 * Builds small levels from JSON text and checks what the reader makes of them: the child objects
 * an erasable part is given, the part lists in a rule, and the error text for a faulty field.
 * Faults in a rule's own fields are refused while reading, so those tests stop at the read result.
 * A chain of phases is judged one step later: the level reads without error, then checkLevelRules
 * reports the fault and withPlayableRules drops the level. A RulesScene supplies the content
 * folder and the component registry that the reader needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "engine/render/sprite.h"
#include "game/erasable_part.h"
#include "game/level_components.h"
#include "game/rules/type1/prefab_level_controller_type1.h"
#include "game/rules/type3/prefab_level_controller_type3.h"
#include "rules_fixture.h"

using engine::GameObject;

// Sun carries no ErasablePart in the JSON; being named in deleteThis is what makes it a part. Moon
// is named in dontCareThis and also lists the component itself, so the two nodes cover the
// implicit and the explicit way to become a part.
TEST(ErasablePartLoading, ANamedSpriteBecomesAPartWithSurfaceSlotAndTint) {
    RulesScene scene;
    // Written before the read because a glow picture that does not exist is a read error, as the
    // "glow missing" case further down expects.
    scene.content.write(
        "art/glow.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#fff"/></svg>)");
    LoadedLevel level = scene.read(levelJson(
        R"({"name": "Level", "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["Sun"], "dontCareThis": ["Moon"]}],
            "children": [
              {"name": "Sun", "sprite": "art/square.svg", "size": [40, 30], "color": [1, 0.5, 0], "order": 3,
               "children": [{"name": "Ray"}]},
              {"name": "Moon", "sprite": "art/square.svg", "size": [20, 20],
               "components": [{"type": "ErasablePart", "glow": "art/glow.svg", "glowSize": [60, 60]}]}]})"));
    const GameObject* root = level.entry.levelPrefab.get();
    ASSERT_NE(root, nullptr);
    const GameObject* sun = root->findChild("Sun");
    ASSERT_NE(sun->getComponent<ErasablePart>(), nullptr);
    // Three built children plus the authored Ray. Their positions matter as much as their names:
    // the hint tests fetch the tint as child 2, so a built child added before it would break them.
    ASSERT_EQ(sun->childCount(), 4u);
    EXPECT_EQ(sun->child(0)->name(), "Surface");
    EXPECT_EQ(sun->child(2)->name(), "Tint");
    EXPECT_EQ(sun->child(3)->name(), "Ray") << "authored children come after the three built ones";
    auto* surface = sun->child(0)->getComponent<engine::ErasableSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->picture, "art/square.svg");
    EXPECT_EQ(surface->size, (engine::Vec2{40, 30}));
    EXPECT_EQ(surface->order, 3);
    // The JSON gives three numbers, 1, 0.5 and 0, and the missing alpha is filled in as 1.
    EXPECT_EQ(surface->color, (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_FALSE(sun->getComponent<engine::Sprite>()->enabled()) << "the whole picture is not drawn over the erasing";
    auto* tint = sun->child(2)->getComponent<engine::Sprite>();
    ASSERT_NE(tint, nullptr);
    // Only alpha is checked, since that is what keeps the tint unseen at rest.
    EXPECT_EQ(tint->color.a, 0.0f) << "invisible until the hint pulses it";
    EXPECT_GT(tint->order, surface->order);

    // Both lists' parts are parts, in the rule's lists; the explicit component sets the glow.
    auto* rule = root->getComponent<PrefabLevelControllerType1>();
    ASSERT_EQ(rule->deleteThis.size(), 1u);
    EXPECT_EQ(rule->deleteThis[0].get(), sun->getComponent<ErasablePart>());
    const GameObject* moon = root->findChild("Moon");
    // Exactly three children: listing the component on a node that a rule also names must not
    // build a second set.
    EXPECT_EQ(moon->childCount(), 3u);
    EXPECT_EQ(moon->child(2)->getComponent<engine::Sprite>()->picture, "art/glow.svg");
    // glowSize is independent of the part's own size: Moon is 20x20 and its glow 60x60.
    EXPECT_EQ(moon->child(2)->getComponent<engine::Sprite>()->size, (engine::Vec2{60, 60}));
}

// The rule holds pointers to parts, so placing a copy of the level must redirect them. Pointers
// still aimed at the prefab would have the rule watching parts that the player never erases.
TEST(ErasablePartLoading, TheClonedLevelsListsPointIntoTheClone) {
    RulesScene scene;
    GameObject* placed = scene.load(levelJson(
        R"({"name": "Level", "components": [{"type": "PrefabLevelControllerType1", "deleteThis": ["A"]}], "children": [)" +
        squareNode("A", 0, 0) + "]}"));
    auto* rule = placed->getComponent<PrefabLevelControllerType1>();
    ASSERT_EQ(rule->deleteThis.size(), 1u);
    // Compares object identity, not names, because the prefab has an "A" as well and a name check
    // would pass for either one.
    EXPECT_EQ(rule->deleteThis[0]->gameObject(), placed->findChild("A"));
    // The clone's picture is decoded and erasable: 10x10 visible pixels.
    ASSERT_NE(rule->deleteThis[0]->surface()->mask(), nullptr);
    EXPECT_EQ(rule->deleteThis[0]->surface()->mask()->visiblePixels(), 100);
}

// Every fault names the file, the node and the field.
TEST(ErasablePartLoading, FaultyRulesAreRefusedWithTheFieldNamed) {
    // Shared children for the cases below. A, B and C are proper parts. Plain exists but has no
    // sprite, so naming it must fail for want of a picture and not as an unknown name.
    const std::string parts = squareNode("A", 0, 0) + "," + squareNode("B", 20, 0) + "," + squareNode("C", 40, 0) +
                              R"(, {"name": "Plain"}, {"name": "Kid", "children": [)" + squareNode("Deep", 0, 0) + "]}";
    // Wraps a component list in a root called Level, which is why full error paths start with
    // root:Level. The second argument is the inside of the templates object, for example "g":
    // {"name": "G"}.
    auto level = [&](const std::string& components, const std::string& templates = "") {
        return levelJson(R"({"name": "Level", "components": [)" + components + R"(], "children": [)" + parts + "]}",
                         templates);
    };
    // The error is a piece of the message, not the whole of it, so a case may leave out the path
    // where only the field and the reason matter.
    struct Case {
        std::string name;
        std::string json;
        std::string error;
    };
    // A case fills in what its rule needs apart from the point under test, so that another fault
    // is not met first: "too few candidates" supplies go and its template, while "replacement
    // missing" lists two candidates. In "part of another tree" W does exist, but inside the win
    // template, which shows that names are looked up within one tree only.
    const std::vector<Case> cases = {
        {"unknown part", level(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["Z"]})"),
         R"(fixture.json: root:Level.components[0].deleteThis: names no object "Z" in this tree)"},
        {"part without a picture", level(R"({"type": "PrefabLevelControllerType1", "dontDeleteThis": ["Plain"]})"),
         R"(components[0].dontDeleteThis: "Plain" has no sprite)"},
        {"same part twice", level(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A", "A"]})"),
         R"(deleteThis: names "A" twice)"},
        {"part to erase and to keep",
         level(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A"], "dontDeleteThis": ["A"]})"),
         R"(dontDeleteThis: "A" is also in deleteThis)"},
        {"unknown field", level(R"({"type": "PrefabLevelControllerType1", "deletThis": ["A"]})"),
         "components[0].deletThis: unknown field"},
        {"unknown win object", level(R"({"type": "PrefabLevelControllerType1", "winPrefab": "gone"})"),
         R"(winPrefab: names no template "gone")"},
        {"tick missing", level(R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A"]})"), "tick: missing"},
        {"next phase missing", level(R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A"]})"),
         "nextPhasePrefab: missing"},
        {"too few candidates",
         level(R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A"], "go": "g"})",
               R"("g": {"name": "G"})"),
         "deleteOneOfThis: needs at least two candidates"},
        {"replacement missing", level(R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "B"]})"),
         "go: missing"},
        {"too few options", level(R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B"]})"),
         "deleteThis: a poll needs at least three options"},
        {"two rules",
         level(
             R"({"type": "PrefabLevelControllerType1"}, {"type": "PrefabLevelControllerType3", "isThisFinalPhase": true})"),
         "components[1].type: a tree holds one completion rule only"},
        {"rule off the root",
         levelJson(
             R"({"name": "Level", "children": [{"name": "Sub", "components": [{"type": "PrefabLevelControllerType1"}]}]})"),
         "root:Sub.components[0].type: a completion rule belongs on the root node of its tree"},
        {"gauge before the rule",
         level(
             R"({"type": "PrefabLevelControllerNewLevel3Plugin", "cloth": "A", "kim": "Plain"}, {"type": "PrefabLevelControllerType1"})"),
         "components[1].type: list the completion rule before the gauge"},
        {"gauge without a needle", level(R"({"type": "PrefabLevelControllerNewLevel3Plugin", "cloth": "A"})"),
         "kim: missing"},
        {"part of another tree",
         level(R"({"type": "PrefabLevelControllerType1", "deleteThis": ["W"]})",
               R"("win": {"name": "Won", "children": [)" + squareNode("W", 0, 0) + "]}"),
         R"(deleteThis: names no object "W" in this tree)"},
        {"glow missing",
         levelJson(
             R"({"name": "Level", "children": [{"name": "P", "sprite": "art/square.svg", "components": [{"type": "ErasablePart", "glow": "art/none.svg"}]}]})"),
         R"(root:P.components[0].glow: picture "art/none.svg" does not exist)"},
        {"text with a bad size", levelJson(R"({"name": "Level", "components": [{"type": "Text", "size": [1]}]})"),
         "components[0].size: must be a list of 2 numbers"},
        {"hand with a field",
         levelJson(R"({"name": "Level", "components": [{"type": "DeactiveHandPrefab", "level": 3}]})"),
         "components[0].level: unknown field"},
    };
    // One scene can serve all the cases, because the text is only read and no level is placed in
    // the world.
    RulesScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelReadResult r = readLevelText(c.json, "fixture.json", scene.content.str(), scene.registry);
        EXPECT_FALSE(r);
        // The full message is printed on a mismatch, which shows whether the wording changed or a
        // different check answered first.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
}

// Option names are joined in pairs into an event name, so the length limit falls on two names
// together. POLL_ takes 5 characters and the joining underscore 1, which leaves 34 of the 40: 17
// and 17 fit, 17 and 18 do not.
TEST(ErasablePartLoading, PollOptionsMustMakeUsableEventNames) {
    RulesScene scene;
    // Each name is used twice, in the rule's list and as the name of a square, so a refusal cannot
    // come from an option that matches no object.
    auto poll = [](const std::string& a, const std::string& b, const std::string& c) {
        return levelJson(
            R"({"name": "Level", "components": [{"type": "PrefabLevelControllerLevel40", "deleteThis": [")" + a +
            R"(", ")" + b + R"(", ")" + c + R"("]}], "children": [)" + squareNode(a, 0, 0) + "," +
            squareNode(b, 20, 0) + "," + squareNode(c, 40, 0) + "]}");
    };
    struct Case {
        std::string a, b, c;
        bool loads;
    };
    const Case cases[] = {
        {"Cats", "Dogs", "Fish_2", true},
        {"Big Cats", "Dogs", "Fish", false},                       // a space
        {"2Cats", "Dogs", "Fish", false},                          // starts with a digit
        {std::string(17, 'a'), std::string(17, 'b'), "c", true},   // POLL_ + 17 + _ + 17 = 40
        {std::string(17, 'a'), std::string(18, 'b'), "c", false},  // 41
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " " + c.b + " " + c.c);
        LevelReadResult r = readLevelText(poll(c.a, c.b, c.c), "poll.json", scene.content.str(), scene.registry);
        // Only the outcome is compared; the error text is there to explain a failure.
        EXPECT_EQ(r.ok(), c.loads) << r.error();
    }
}

// A chain spans several templates, so it can be followed only once the whole level is read. That
// is why the broken levels here must still pass the reader.
TEST(ErasablePartLoading, PhaseChainsMustEndInAFinalPhase) {
    RulesScene scene;
    // Makes one phase as a root node with a single square named P plus the phase name:
    // phase("two", "three", false) gives node two, part Ptwo and nextPhasePrefab three. For a
    // final phase the next argument is ignored.
    auto phase = [](const std::string& name, const std::string& next, bool final) {
        std::string rule = R"({"type": "PrefabLevelControllerType3", "deleteThis": ["P)" + name + "\"]";
        rule += final ? R"(, "isThisFinalPhase": true})" : R"(, "nextPhasePrefab": ")" + next + "\"}";
        return R"({"name": ")" + name + R"(", "components": [)" + rule + R"(], "children": [)" +
               squareNode("P" + name, 0, 0) + "]}";
    };
    struct Case {
        std::string name;
        std::string json;
        std::string error;  // empty: playable
    };
    // The loop runs one, two, three, two. It never comes back to the first phase, so a check that
    // only watched for a return to the start would follow it forever.
    const std::vector<Case> cases = {
        {"chain to a final phase",
         levelJson(phase("one", "two", false),
                   R"("two": )" + phase("two", "three", false) + R"(, "three": )" + phase("three", "", true)),
         ""},
        {"loop",
         levelJson(phase("one", "two", false),
                   R"("two": )" + phase("two", "three", false) + R"(, "three": )" + phase("three", "two", false)),
         "nextPhasePrefab: the phases loop and never reach a final phase"},
        {"next phase without a rule", levelJson(phase("one", "two", false), R"("two": {"name": "Two"})"),
         "fixture.json: root: nextPhasePrefab: the next phase has no PrefabLevelControllerType3 on its root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelReadResult r = readLevelText(c.json, "fixture.json", scene.content.str(), scene.registry);
        // An assertion and not an expectation, because r.value() below needs a level that was
        // read.
        ASSERT_TRUE(r) << r.error();
        const engine::Result<void> rules = checkLevelRules(r.value());
        // Fetched before the outcome is known; for a playable level it must be the empty string,
        // which is checked below.
        const std::string& fault = rules.error();
        EXPECT_EQ(rules.ok(), c.error.empty()) << fault;
        if (c.error.empty()) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.error), std::string::npos) << fault;
        }
    }
    // The catalogue keeps only the playable ones, and says which it dropped.
    std::vector<LoadedLevel> levels;
    // The levels are read again under their case names, because the file name is what identifies a
    // level in the kept list and in the log. Calling value() directly is fine here: the loop above
    // ends the test if one of them does not read.
    for (const Case& c : cases)
        levels.push_back(readLevelText(c.json, c.name + ".json", scene.content.str(), scene.registry).value());
    // The list is handed over by move, so from here on only the returned one may be used.
    std::vector<LoadedLevel> playable = withPlayableRules(std::move(levels));
    ASSERT_EQ(playable.size(), 1u);
    EXPECT_EQ(playable[0].file, "chain to a final phase.json");
    EXPECT_TRUE(scene.game.logContains("level file skipped: loop.json"));
}
