/*
 * Checks the registry of rule descriptors from two sides. The first test builds its own set, fills
 * it with two named descriptors and then offers it three that must be refused. The second takes
 * the game's ready-made set, registers its parsers and looks up type names. It then grows one
 * object tree component by component to see which rule is found to judge it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level_format.h"
#include "game/rules/gauges/gauge_rules.h"
#include "game/rules/rule_set.h"
#include "game/rules/type1/type1_rule.h"
#include "game/rules/type3/type3_rule.h"

namespace {

// A rule type of a test's own, with a name that another one may share.
class NamedRule : public RuleDescriptorOf<PrefabLevelControllerType1> {
public:
    explicit NamedRule(std::string type) : type_(std::move(type)) {}
    std::string type() const override { return type_; }
    // Nothing is parsed through this descriptor in the tests, so the body stays empty.
    void parse(const nlohmann::json&, engine::GameObject&, LevelParseContext&) const override {}

private:
    std::string type_;
};

}  // namespace

// A second descriptor of a type would leave it to chance which one reads the type's entries.
TEST(RuleSet, RefusesASecondDescriptorOfATypeAndKeepsTheFirst) {
    RuleSet rules;
    auto first = std::make_unique<NamedRule>("Shared");
    // Taken before the move, which leaves first null. Comparing it at the end shows that a refused
    // descriptor did not replace the first one.
    const RuleDescriptor* kept = first.get();
    ASSERT_TRUE(rules.add(std::move(first)));
    ASSERT_TRUE(rules.add(std::make_unique<NamedRule>("Other")));

    struct Case {
        const char* what;
        std::unique_ptr<RuleDescriptor> rule;
        const char* error;
    };
    // Filled by push_back because a case owns a unique_ptr, and an initializer list could only
    // copy its elements.
    std::vector<Case> cases;
    cases.push_back({"the same type again", std::make_unique<NamedRule>("Shared"), "Shared is registered twice"});
    cases.push_back(
        {"a game type under a name taken", std::make_unique<NamedRule>("Other"), "Other is registered twice"});
    cases.push_back({"no descriptor", nullptr, "no rule to add"});
    // The reference is not const because the descriptor is moved out of the case.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Result<void> added = rules.add(std::move(c.rule));
        ASSERT_FALSE(added);
        EXPECT_NE(added.error().find(c.error), std::string::npos) << added.error();
    }
    // Three refusals leave just "Shared" and "Other".
    EXPECT_EQ(rules.all().size(), 2u);
    EXPECT_EQ(rules.find("Shared"), kept);
}

// Every type a level file may name reads its entries through its descriptor, and only the
// judging ones are found as the rule of a tree.
TEST(RuleSet, TheGamesRuleTypesEachReadTheirEntriesAndOnlyJudgingRulesJudge) {
    const RuleSet& rules = gameRules();
    ComponentRegistry registry;
    rules.registerParsers(registry);
    struct Case {
        const char* type;
        bool judges;
    };
    for (const Case& c : {Case{"PrefabLevelControllerType1", true}, Case{"PrefabLevelControllerType2", true},
                          Case{"PrefabLevelControllerType3", true}, Case{"PrefabLevelControllerLevel27", true},
                          Case{"PrefabLevelControllerLevel40", true}, Case{"PrefabLevelControllerLevel18Plugin", false},
                          Case{"PrefabLevelControllerNewLevel3Plugin", false}}) {
        SCOPED_TRACE(c.type);
        const RuleDescriptor* rule = rules.find(c.type);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->judges(), c.judges);
        EXPECT_NE(registry.find(c.type), nullptr);
    }

    auto root = engine::GameObject::create("Level");
    root->addComponent<PrefabLevelControllerNewLevel3Plugin>();
    EXPECT_FALSE(rules.judgingRuleOn(*root)) << "a gauge judges nothing";
    EXPECT_TRUE(rules.gaugeOn(*root));
    // The gauge stays on the same object, so the lookup below has to pass over it to reach this
    // component.
    auto* phase = root->addComponent<PrefabLevelControllerType3>();
    RuleSet::Judging judging = rules.judgingRuleOn(*root);
    ASSERT_TRUE(judging);
    EXPECT_EQ(judging.component, phase);
    EXPECT_EQ(judging.descriptor, rules.find("PrefabLevelControllerType3"));
}
