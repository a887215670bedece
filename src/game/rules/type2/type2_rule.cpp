/*
 * Reads the entry of the rule whose targets may go one at a time, and describes it to bots and the
 * design check. It leaves givesHint at its default, so the hint button has nothing to show for it.
 */
#include "game/rules/type2/type2_rule.h"

#include "game/level_fields.h"
#include "game/rules/rule_fields.h"

void Type2Rule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(spec, {"deleteThis", "dontDeleteThis", "dontCareThis", "winPrefab", "tick"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    GeneralLists lists;
    if (!readGeneralLists(spec, lists, ctx)) return;
    auto win = ctx.templateField(spec, "winPrefab", false);
    if (ctx.failed()) return;
    auto tick = ctx.templateField(spec, "tick", true);
    if (ctx.failed()) return;
    // Both templates are read before this point, so a fault in either one adds no component.
    auto* r = owner.addComponent<PrefabLevelControllerType2>();
    takeGeneralLists(*r, std::move(lists));
    r->winPrefab = std::move(win);
    r->tick = std::move(tick);
}

// A release that erased a part to keep ticks nothing; otherwise every shown target is ticked.
DesignVerdict Type2Rule::design(const engine::Component& c) const {
    const auto& r = rule(c);
    // Three shown targets with one shown part to keep give 0 ticks, not 3, so one stroke does not
    // solve it.
    const int ticked = shownCount(r.dontDeleteThis) == 0 ? shownCount(r.deleteThis) : 0;
    return {ticked == static_cast<int>(r.deleteThis.size()), !r.dontDeleteThis.empty()};
}

// One target a stroke: the next one still shown.
std::optional<SolutionStep> Type2Rule::nextStep(const engine::Component& c) const {
    PartList left = shownOnly(rule(c).deleteThis);
    // With no target left the step is still returned, with an empty erase list.
    return SolutionStep{left.empty() ? PartList{} : PartList{left.front()}, rule(c).dontDeleteThis};
}

const engine::GameObject* Type2Rule::winPicture(const engine::Component& c) const { return rule(c).winPrefab.get(); }
