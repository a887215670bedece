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
