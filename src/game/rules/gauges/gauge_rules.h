#pragma once

#include "game/rules/gauges/gauges.h"
#include "game/rules/rule_descriptor.h"

// The gauges judge nothing, give no hint and ask nothing of a bot: only their entries are theirs.
class Level18PluginRule : public RuleDescriptorOf<PrefabLevelControllerLevel18Plugin> {
public:
    std::string type() const override { return "PrefabLevelControllerLevel18Plugin"; }
    bool judges() const override { return false; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
};

class NewLevel3PluginRule : public RuleDescriptorOf<PrefabLevelControllerNewLevel3Plugin> {
public:
    std::string type() const override { return "PrefabLevelControllerNewLevel3Plugin"; }
    bool judges() const override { return false; }
    void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const override;
};
