/*
 * Puts small level files together by joining JSON text. Names, rules and templates go in
 * unescaped, so callers must pass valid JSON pieces; numbers are written with six decimals.
 */
#include "support/level_json.h"

std::string levelJson(const std::string& root, const std::string& templates) {
    std::string text = R"({"title": "TITLE_TEST", "root": )" + root;
    // With no templates the key is left out altogether.
    if (!templates.empty()) text += R"(, "templates": {)" + templates + "}";
    return text + "}";
}

std::string squareNode(const std::string& name, float x, float y, float side) {
    return R"({"name": ")" + name + R"(", "sprite": "art/square.svg", "size": [)" + std::to_string(side) + ", " +
           std::to_string(side) + R"(], "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]}";
}

std::string threeParts(const std::string& rule, const std::string& templates) {
    // The squares sit 100 units apart and are 10 wide by default, so a stroke over one can miss
    // its neighbours.
    return levelJson(R"({"name": "Level", "components": [)" + rule + R"(], "children": [)" + squareNode("A", -100, 0) +
                         "," + squareNode("B", 0, 0) + "," + squareNode("C", 100, 0) + "]}",
                     templates);
}
