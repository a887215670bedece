/*
 * Describes the general rule to the rule set, on top of the component lookup and casts inherited
 * from RuleDescriptorOf. It can hint and offer a wrong attempt, but keeps the defaults for
 * nextPhase and showSolvedInPlace, so its only solved look is the win picture.
 */
#pragma once

#include "game/rules/rule_descriptor.h"
#include "game/rules/type1/prefab_level_controller_type1.h"

class Type1Rule : public RuleDescriptorOf<PrefabLevelControllerType1> {
public:
    std::string type() const override { return "PrefabLevelControllerType1"; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
    DesignVerdict design(const engine::Component& c) const override;
    bool givesHint() const override { return true; }
    void hint(const engine::Component& c, const std::function<void(engine::Ref<ErasablePart>)>& pulse) const override;
    std::optional<SolutionStep> nextStep(const engine::Component& c) const override;
    engine::Ref<ErasablePart> partForAWrongAttempt(const engine::Component& c) const override;
    const engine::GameObject* winPicture(const engine::Component& c) const override;
};
