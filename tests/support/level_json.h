#pragma once

#include <string>

// Small level files for tests, written the way a designer writes them.

// A 10×10 green square, saved as art/square.svg by the tests that use squareNode.
inline constexpr const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect width="10" height="10" fill="#3a3"/></svg>)";

// A 10×10 black square without a view box, saved as art/spot.svg by the tests that use it.
inline constexpr const char* kSpotSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";

// A level file around one root node, with optional templates (a JSON object's members).
std::string levelJson(const std::string& root, const std::string& templates = "");
// A node for an erasable square of side units at (x, y), drawn from art/square.svg.
std::string squareNode(const std::string& name, float x, float y, float side = 10);
// A level root holding the rule and three squares A, B and C side by side.
std::string threeParts(const std::string& rule, const std::string& templates = R"("win": {"name": "Won"})");

// One level of each rule on the squares A, B and C: types 1 to 3 erase A and B and keep C,
// level 27 wants one of the three, level 40 is a poll over all three.
struct ThreePartLevels {
    std::string type1 = threeParts(
        R"({"type": "PrefabLevelControllerType1", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "winPrefab": "win"})");
    std::string type2 = threeParts(
        R"({"type": "PrefabLevelControllerType2", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "winPrefab": "win", "tick": "tick"})",
        R"("win": {"name": "Won"}, "tick": {"name": "Tick"})");
    std::string type3 = threeParts(
        R"({"type": "PrefabLevelControllerType3", "deleteThis": ["A", "B"], "dontDeleteThis": ["C"], "isThisFinalPhase": true, "winPrefab": "win"})");
    std::string level27 = threeParts(
        R"({"type": "PrefabLevelControllerLevel27", "deleteOneOfThis": ["A", "B", "C"], "go": "stone", "winPrefab": "win"})",
        R"("win": {"name": "Won"}, "stone": {"name": "Stone"})");
    std::string level40 =
        threeParts(R"({"type": "PrefabLevelControllerLevel40", "deleteThis": ["A", "B", "C"], "winPrefab": "win"})");
};
