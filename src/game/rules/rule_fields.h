#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "game/level_format.h"
#include "game/rules/prefab_level_controller_common.h"
#include "game/rules/rule_descriptor.h"

// Readers that several rule types share; each reports its fault through the context.

// The same part may not be asked to go and to stay: fails on a part in two of the lists.
void disjoint(const std::vector<std::pair<const char*, const PartList*>>& lists, LevelParseContext& ctx);

// A judging rule stands alone on the root of its tree, where the hint looks for it, and
// before any gauge there.
bool ruleMayStandHere(engine::GameObject& owner, LevelParseContext& ctx);

// The three lists of the general rules, each part in one list only.
struct GeneralLists {
    PartList deleteThis, dontDeleteThis, dontCareThis;
};
bool readGeneralLists(const nlohmann::json& spec, GeneralLists& out, LevelParseContext& ctx);
template <class Rule>
void takeGeneralLists(Rule& rule, GeneralLists&& lists) {
    rule.deleteThis = std::move(lists.deleteThis);
    rule.dontDeleteThis = std::move(lists.dontDeleteThis);
    rule.dontCareThis = std::move(lists.dontCareThis);
}

// Parts that are shown, which a stroke can still reach, and how many there are.
PartList shownOnly(const PartList& parts);
int shownCount(const PartList& parts);

// The step of a rule where one part of a list answers it: the first goes, the others stay.
std::optional<SolutionStep> firstGoesOthersStay(const PartList& parts);

// A general rule judged at once: one stroke over everything erases every shown part, so it
// solves the rule when every target is shown and no part to keep is; the tap after a failed
// stroke finds every part put back, so only a rule without targets is solved by it.
DesignVerdict strokeOverEverything(const PartList& deleteThis, const PartList& dontDeleteThis);
