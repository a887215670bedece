/*
 * Binds the poll component to the level format: entries name it by the type text, and the
 * inherited on() finds it on an object. It overrides neither nextPhase nor partForAWrongAttempt,
 * so it names no following phase and offers bots no wrong attempt.
 */
#pragma once

#include "game/rules/level40/prefab_level_controller_level40.h"
#include "game/rules/rule_descriptor.h"

class Level40Rule : public RuleDescriptorOf<PrefabLevelControllerLevel40> {
public:
    std::string type() const override { return "PrefabLevelControllerLevel40"; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
    DesignVerdict design(const engine::Component& c) const override;
    bool givesHint() const override { return true; }
    void hint(const engine::Component& c, const std::function<void(engine::Ref<ErasablePart>)>& pulse) const override;
    std::optional<SolutionStep> nextStep(const engine::Component& c) const override;
    const engine::GameObject* winPicture(const engine::Component& c) const override;
    bool showSolvedInPlace(engine::Component& c, engine::GameObject& copyRoot) const override;
};
