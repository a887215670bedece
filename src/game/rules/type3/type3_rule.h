#pragma once

#include "game/rules/rule_descriptor.h"
#include "game/rules/type3/prefab_level_controller_type3.h"

class Type3Rule : public RuleDescriptorOf<PrefabLevelControllerType3> {
public:
    std::string type() const override { return "PrefabLevelControllerType3"; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
    // Each next phase carries a phase rule and every chain of phases ends in a final phase.
    // A chain that loops is cut, so that the level's trees can be freed.
    engine::Result<void> checkLevel(engine::Component& c, LoadedLevel& level) const override;
    const engine::GameObject* nextPhase(const engine::Component& c) const override;
    DesignVerdict design(const engine::Component& c) const override;
    std::optional<SolutionStep> nextStep(const engine::Component& c) const override;
    const engine::GameObject* winPicture(const engine::Component& c) const override;
};
