#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/rules/rule_descriptor.h"

class ComponentRegistry;

// The rule types that level files may name, one descriptor each.
class RuleSet {
public:
    // Refuses a descriptor whose type is already held.
    engine::Result<void> add(std::unique_ptr<RuleDescriptor> rule);
    const RuleDescriptor* find(const std::string& type) const;
    const std::vector<std::unique_ptr<RuleDescriptor>>& all() const { return rules_; }

    // The rule that judges on a tree's root, with its descriptor.
    struct Judging {
        const RuleDescriptor* descriptor = nullptr;
        engine::Component* component = nullptr;
        explicit operator bool() const { return component != nullptr; }
    };
    Judging judgingRuleOn(const engine::GameObject& root) const;
    // Whether a gauge already sits on the object.
    bool gaugeOn(const engine::GameObject& object) const;

    // Every type's parser, by its type text.
    void registerParsers(ComponentRegistry& registry) const;

private:
    std::vector<std::unique_ptr<RuleDescriptor>> rules_;
};

// The game's rule types.
const RuleSet& gameRules();
