/*
 * Owns one descriptor for each rule type and answers lookups by type text or by the component
 * found on an object. The game's set is filled once, on first use, and then shared read-only;
 * level parsing reaches the descriptors through the parsers registered here.
 */
#include "game/rules/rule_set.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/rules/gauges/gauge_rules.h"
#include "game/rules/level27/level27_rule.h"
#include "game/rules/level40/level40_rule.h"
#include "game/rules/type1/type1_rule.h"
#include "game/rules/type2/type2_rule.h"
#include "game/rules/type3/type3_rule.h"

// The type text is the key for find and for the parsers, so it must be unique; a refused
// descriptor is destroyed with the argument.
engine::Result<void> RuleSet::add(std::unique_ptr<RuleDescriptor> rule) {
    if (!rule) return engine::Failure{"rule set: no rule to add"};
    if (find(rule->type())) return engine::Failure{"rule set: " + rule->type() + " is registered twice"};
    rules_.push_back(std::move(rule));
    return {};
}

const RuleDescriptor* RuleSet::find(const std::string& type) const {
    auto it = std::find_if(rules_.begin(), rules_.end(), [&](auto& r) { return r->type() == type; });
    return it == rules_.end() ? nullptr : it->get();
}

// The first judging descriptor in registration order that finds its component wins. Gauges are
// passed over, and an object without a rule gives an empty Judging, which tests false.
RuleSet::Judging RuleSet::judgingRuleOn(const engine::GameObject& root) const {
    for (auto& r : rules_)
        if (r->judges())
            if (engine::Component* c = r->on(root)) return {r.get(), c};
    return {};
}

bool RuleSet::gaugeOn(const engine::GameObject& object) const {
    return std::any_of(rules_.begin(), rules_.end(), [&](auto& r) { return !r->judges() && r->on(object); });
}

void RuleSet::registerParsers(ComponentRegistry& registry) const {
    for (auto& r : rules_) {
        // The lambda keeps a plain pointer to the descriptor, not to the unique_ptr inside the
        // vector. It stays valid when the vector grows, but the set must outlive any use of the
        // registered parsers.
        const RuleDescriptor* rule = r.get();
        registry.add(rule->type(), [rule](const nlohmann::json& spec, engine::GameObject& owner,
                                          LevelParseContext& ctx) { rule->parse(spec, owner, ctx); });
    }
}

namespace {
template <class Rule>
void registerRule(RuleSet& rules) {
    // A refused rule is only logged, and the rules after it are still registered.
    if (engine::Result<void> added = rules.add(std::make_unique<Rule>()); !added) engine::logError(added.error());
}

// A new rule type: its folder under rules/ and one line here.
RuleSet makeGameRules() {
    RuleSet rules;
    registerRule<Type1Rule>(rules);
    registerRule<Type2Rule>(rules);
    registerRule<Type3Rule>(rules);
    registerRule<Level27Rule>(rules);
    registerRule<Level40Rule>(rules);
    registerRule<Level18PluginRule>(rules);
    registerRule<NewLevel3PluginRule>(rules);
    return rules;
}
}  // namespace

const RuleSet& gameRules() {
    // A function-local static is built on the first call, and later calls return the same set.
    static const RuleSet rules = makeGameRules();
    return rules;
}
