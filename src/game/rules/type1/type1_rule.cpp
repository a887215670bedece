/*
 * Reads a general rule's entry into its component and answers hints, bots and the design check
 * from that component's lists. The descriptor holds no state, so each answer depends on the
 * component passed in.
 */
#include "game/rules/type1/type1_rule.h"

#include "game/level_fields.h"
#include "game/rules/rule_fields.h"

void Type1Rule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(spec, {"deleteThis", "dontDeleteThis", "dontCareThis", "winPrefab"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    GeneralLists lists;
    if (!readGeneralLists(spec, lists, ctx)) return;
    auto win = ctx.templateField(spec, "winPrefab", false);
    if (ctx.failed()) return;
    // The component is added only after every field has been read, so a faulty entry leaves the
    // owner without a rule.
    auto* r = owner.addComponent<PrefabLevelControllerType1>();
    takeGeneralLists(*r, std::move(lists));
    r->winPrefab = std::move(win);
}

DesignVerdict Type1Rule::design(const engine::Component& c) const {
    return strokeOverEverything(rule(c).deleteThis, rule(c).dontDeleteThis);
}

void Type1Rule::hint(const engine::Component& c, const std::function<void(engine::Ref<ErasablePart>)>& pulse) const {
    // Parts already lerping are skipped, so a call may pulse fewer parts than there are targets.
    for (auto& part : rule(c).deleteThis)
        if (part && !part->isLerping) pulse(part);
}

std::optional<SolutionStep> Type1Rule::nextStep(const engine::Component& c) const {
    // All targets go in one step because a failed release resets them; erasing them one by one
    // would never add up.
    return SolutionStep{rule(c).deleteThis, rule(c).dontDeleteThis};
}

// The first part to keep.
engine::Ref<ErasablePart> Type1Rule::partForAWrongAttempt(const engine::Component& c) const {
    const PartList& keep = rule(c).dontDeleteThis;
    return keep.empty() ? nullptr : keep.front();
}

const engine::GameObject* Type1Rule::winPicture(const engine::Component& c) const { return rule(c).winPrefab.get(); }
