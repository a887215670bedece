/*
 * Builds the two gauge components from their JSON entries. Each parse reads its fields one by one,
 * returns at the first failure and adds the component last, so a refused entry leaves no
 * half-filled gauge on the owner.
 */
#include "game/rules/gauges/gauge_rules.h"

#include "engine/ui/widgets.h"
#include "game/level_fields.h"

void Level18PluginRule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(spec, {"breadSmall", "breadBig", "number", "kim"}, ctx)) return;
    auto small = partField(spec, "breadSmall", ctx);
    if (ctx.failed()) return;
    auto big = partField(spec, "breadBig", ctx);
    if (ctx.failed()) return;
    engine::GameObject* number = ctx.objectField(spec, "number");
    // This check has to stay ahead of textOn, which gets number dereferenced.
    if (ctx.failed()) return;
    engine::GameObject* kim = ctx.objectField(spec, "kim");
    if (ctx.failed()) return;
    // The result is not used; recompute() looks up the Text on this same object when it writes the
    // weight.
    textOn(*number);
    auto* gauge = owner.addComponent<PrefabLevelControllerLevel18Plugin>();
    gauge->breadSmall = small;
    gauge->breadBig = big;
    gauge->number = number;
    gauge->kim = kim;
}

void NewLevel3PluginRule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(spec, {"cloth", "kim"}, ctx)) return;
    auto cloth = partField(spec, "cloth", ctx);
    if (ctx.failed()) return;
    engine::GameObject* kim = ctx.objectField(spec, "kim");
    if (ctx.failed()) return;
    auto* gauge = owner.addComponent<PrefabLevelControllerNewLevel3Plugin>();
    gauge->cloth = cloth;
    gauge->kim = kim;
}
