/*
 * Describes the PrefabLevelControllerType2 rule through the descriptor interface: parse reads a
 * JSON spec for an owner object, while the design, next-step and win-picture queries take the
 * controller as a const component.
 */
#pragma once

#include "game/rules/rule_descriptor.h"
#include "game/rules/type2/prefab_level_controller_type2.h"

class Type2Rule : public RuleDescriptorOf<PrefabLevelControllerType2> {
public:
    std::string type() const override { return "PrefabLevelControllerType2"; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
    DesignVerdict design(const engine::Component& c) const override;
    std::optional<SolutionStep> nextStep(const engine::Component& c) const override;
    const engine::GameObject* winPicture(const engine::Component& c) const override;
};
