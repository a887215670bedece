/*
 * Shared steps for reading rule entries and for answering the design check and bots. The readers
 * report a fault through the context and tell the caller to stop, so a rule's parse can return
 * before it adds a component. The list helpers work on parts already read and change nothing.
 */
#include "game/rules/rule_fields.h"

#include "game/level_fields.h"
#include "game/rules/rule_set.h"

// Each pair of lists is compared once, and the fault is put on the later one: a part in both
// deleteThis and dontCareThis is reported at dontCareThis. A part repeated within a single list is
// not looked for.
void disjoint(const std::vector<std::pair<const char*, const PartList*>>& lists, LevelParseContext& ctx) {
    for (size_t i = 0; i < lists.size(); ++i)
        for (size_t j = i + 1; j < lists.size(); ++j)
            for (auto& a : *lists[i].second)
                for (auto& b : *lists[j].second)
                    if (a.get() == b.get()) {
                        ctx.fail(lists[j].first, "\"" + a->gameObject()->name() + "\" is also in " + lists[i].first);
                        return;
                    }
}

bool ruleMayStandHere(engine::GameObject& owner, LevelParseContext& ctx) {
    if (owner.parent()) {
        ctx.fail("type", "a completion rule belongs on the root node of its tree");
        return false;
    }
    if (owner.getComponent<PrefabLevelControllerBase>()) {
        ctx.fail("type", "a tree holds one completion rule only");
        return false;
    }
    if (gameRules().gaugeOn(owner)) {
        ctx.fail(
            "type",
            "list the completion rule before the gauge, so that the gauge shows the parts as the rule leaves them");
        return false;
    }
    return true;
}

// Stops at the first list that fails, so out may be partly filled when this returns false.
bool readGeneralLists(const nlohmann::json& spec, GeneralLists& out, LevelParseContext& ctx) {
    out.deleteThis = partList(spec, "deleteThis", ctx);
    if (ctx.failed()) return false;
    out.dontDeleteThis = partList(spec, "dontDeleteThis", ctx);
    if (ctx.failed()) return false;
    out.dontCareThis = partList(spec, "dontCareThis", ctx);
    if (ctx.failed()) return false;
    disjoint(
        {{"deleteThis", &out.deleteThis}, {"dontDeleteThis", &out.dontDeleteThis}, {"dontCareThis", &out.dontCareThis}},
        ctx);
    return !ctx.failed();
}

PartList shownOnly(const PartList& parts) {
    PartList out;
    for (auto& p : parts)
        if (p && p->gameObject()->activeInHierarchy()) out.push_back(p);
    return out;
}

int shownCount(const PartList& parts) { return static_cast<int>(shownOnly(parts).size()); }

// For parts A, B and C the step erases A and keeps B and C; an empty list gives no step.
std::optional<SolutionStep> firstGoesOthersStay(const PartList& parts) {
    if (parts.empty()) return std::nullopt;
    return SolutionStep{{parts.front()}, PartList(parts.begin() + 1, parts.end())};
}

// With three targets of which one is hidden, 2 is not 3, so the stroke does not solve the rule. An
// empty target list counts as solved even when parts to keep are shown.
DesignVerdict strokeOverEverything(const PartList& deleteThis, const PartList& dontDeleteThis) {
    const bool stroke =
        shownCount(deleteThis) == static_cast<int>(deleteThis.size()) && shownCount(dontDeleteThis) == 0;
    return {stroke || deleteThis.empty(), !dontDeleteThis.empty()};
}
