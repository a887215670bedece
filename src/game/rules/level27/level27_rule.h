/*
 * Ties the pick-one level to the rule interface, and declares no fields: what a method needs comes
 * in as the component or its owner.
 */
#pragma once

#include "game/rules/level27/prefab_level_controller_level27.h"
#include "game/rules/rule_descriptor.h"

class Level27Rule : public RuleDescriptorOf<PrefabLevelControllerLevel27> {
public:
    std::string type() const override { return "PrefabLevelControllerLevel27"; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
    DesignVerdict design(const engine::Component& c) const override;
    bool givesHint() const override { return true; }
    void hint(const engine::Component& c, const std::function<void(engine::Ref<ErasablePart>)>& pulse) const override;
    std::optional<SolutionStep> nextStep(const engine::Component& c) const override;
    const engine::GameObject* winPicture(const engine::Component& c) const override;
    /* Takes c as non-const because it hides the candidates in it; the stands are hung under
       copyRoot, which then owns them. */
    bool showSolvedInPlace(engine::Component& c, engine::GameObject& copyRoot) const override;
};
