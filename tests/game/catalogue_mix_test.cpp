// The mix of rules over the shipped catalogue, read straight from the level files: enough of
// each rule for a player to learn it, and never the same rule twice in a row once the
// tutorial is over, also where the catalogue wraps round to its first level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct LevelMix {
    std::string file;
    std::string rule;  // the judging rule on the root; a gauge level counts by it
    std::vector<std::string> gauges;
    int phases = 0;  // Type 3 only
    std::string title;
    int mostTargetsInOneStroke = 0;  // Type 1, or the largest Type 3 phase: targets that must go together
};

int targets(const json& rule) { return rule.contains("deleteThis") ? static_cast<int>(rule["deleteThis"].size()) : 0; }

int phaseCount(const json& doc, const json& rule, int& mostTargets) {
    int phases = 1;
    const json* r = &rule;
    mostTargets = targets(rule);
    while (!r->value("isThisFinalPhase", false) && phases < 16) {
        const json& next = doc["templates"][r->value("nextPhasePrefab", "")];
        const json* found = nullptr;
        for (const json& c : next["components"])
            if (c.value("type", "") == "PrefabLevelControllerType3") found = &c;
        if (!found) return -1;
        r = found;
        mostTargets = std::max(mostTargets, targets(*r));
        ++phases;
    }
    return phases;
}

json englishTitles() {
    std::ifstream in(shippedDataDir() + "/i18n/terms.json");
    json doc = json::parse(in, nullptr, false);
    json titles = json::object();
    if (doc.is_discarded()) return titles;
    for (auto& [term, languages] : doc["terms"].items()) titles[term] = languages.value("English", "");
    return titles;
}

std::vector<LevelMix> shippedMix() {
    const json titles = englishTitles();
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(shippedDataDir() + "/levels"))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<LevelMix> mix;
    for (const std::string& path : files) {
        std::ifstream in(path);
        json doc = json::parse(in, nullptr, false);
        LevelMix level{fs::path(path).filename().string(), "", {}, 0, "", 0};
        if (!doc.is_discarded() && titles.contains(doc.value("title", "")))
            level.title = titles[doc.value("title", "")];
        if (!doc.is_discarded())
            for (const json& c : doc["root"]["components"]) {
                std::string type = c.value("type", "");
                type.erase(0, std::string("PrefabLevelController").size());
                if (type.ends_with("Plugin")) {
                    level.gauges.push_back(type);
                } else {
                    level.rule = type;
                    if (type == "Type1") level.mostTargetsInOneStroke = targets(c);
                    if (type == "Type3") level.phases = phaseCount(doc, c, level.mostTargetsInOneStroke);
                }
            }
        mix.push_back(level);
    }
    return mix;
}

constexpr size_t kTutorialLevels = 3;

TEST(CatalogueMix, EveryRuleOftenEnoughAndNoTwoNeighboursAlike) {
    const std::vector<LevelMix> mix = shippedMix();
    ASSERT_GE(mix.size(), 60u) << "the gifts run to level 60";
    std::map<std::string, int> rules, gauges;
    int threePhased = 0;
    for (const LevelMix& level : mix) {
        EXPECT_FALSE(level.rule.empty()) << level.file << " has no judging rule";
        ++rules[level.rule];
        for (const std::string& g : level.gauges) ++gauges[g];
        if (level.rule == "Type3") {
            EXPECT_GT(level.phases, 0) << level.file << ": the phases never reach a final one";
            if (level.phases >= 3) ++threePhased;
        }
    }
    for (const char* rule : {"Type1", "Type2", "Type3"}) EXPECT_GE(rules[rule], 10) << rule;
    for (const char* rule : {"Level27", "Level40"}) EXPECT_GE(rules[rule], 4) << rule;
    EXPECT_GE(threePhased, 4) << "Type 3 levels of three phases";
    for (const char* gauge : {"Level18Plugin", "NewLevel3Plugin"}) EXPECT_GE(gauges[gauge], 3) << gauge;

    // The tutorial's hand belongs to the general rule, so the first levels share it.
    for (size_t i = 0; i < kTutorialLevels && i < mix.size(); ++i) EXPECT_EQ(mix[i].rule, "Type1") << mix[i].file;
    for (size_t i = kTutorialLevels - 1; i + 1 < mix.size(); ++i)
        EXPECT_NE(mix[i].rule, mix[i + 1].rule) << mix[i].file << " and " << mix[i + 1].file;
    EXPECT_NE(mix.back().rule, mix.front().rule) << "the last level and the first, where the catalogue wraps";
}

// Where several targets must go in the same stroke, the title tells the player so;
// elsewhere targets are ticked one by one.
TEST(CatalogueMix, SeveralTargetsInOneStrokeAreAnnouncedByTheTitle) {
    for (const LevelMix& level : shippedMix()) {
        EXPECT_FALSE(level.title.empty()) << level.file << ": no English title";
        if (level.mostTargetsInOneStroke < 2) continue;
        EXPECT_NE(level.title.find("in one stroke"), std::string::npos)
            << level.file << " (" << level.title << "): several targets must go in one stroke";
    }
}

}  // namespace
