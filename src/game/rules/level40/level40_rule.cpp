/*
 * Reads, checks and solves a poll level, in which one or two options are erased as the answer.
 * Because the option names end up in an analytics event, parse refuses names that could not form
 * one, and adds the component after all checks. The other methods go by the order in deleteThis:
 * index 0 is the answer of the solution, index 2 the one the hint pulses.
 */
#include "game/rules/level40/level40_rule.h"

#include <algorithm>

#include "engine/adapters/analytics_sdk.h"
#include "engine/core/log.h"
#include "game/level_fields.h"
#include "game/rules/rule_fields.h"

void Level40Rule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(spec, {"deleteThis", "emojiParticalSystem", "winPrefab"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    PartList options = partList(spec, "deleteThis", ctx);
    if (ctx.failed()) return;
    // Three is what the hint needs for index 2, and it leaves at least one option standing when
    // two are erased.
    if (options.size() < 3) return ctx.fail("deleteThis", "a poll needs at least three options");
    // The answer goes to analytics as POLL and the names of one or two options.
    std::vector<std::string> names;
    // The options are dereferenced without a test, so the failed() check above must come before
    // this loop.
    for (auto& o : options) {
        const std::string& name = o->gameObject()->name();
        if (!AnalyticsSdk::validEventName(name))
            return ctx.fail("deleteThis", "option \"" + name +
                                              "\" is not usable in an event name (letters, digits and _ only, "
                                              "starting with a letter)");
        names.push_back(name);
    }
    // With the longest names first, the first two make the longest event name the poll can send,
    // so if that one fits, every other pair does too. Names of 12, 9 and 4 letters are checked as
    // 5 + 12 + 1 + 9 = 27 characters. The sort touches this copy alone, since options must keep
    // the file's order for the methods that go by index.
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
    if (!AnalyticsSdk::validEventName("POLL_" + names[0] + "_" + names[1]))
        return ctx.fail("deleteThis",
                        "option names are too long: POLL_" + names[0] + "_" + names[1] + " exceeds 40 characters");
    engine::GameObject* emoji = ctx.objectField(spec, "emojiParticalSystem", false);
    if (ctx.failed()) return;
    auto win = ctx.templateField(spec, "winPrefab", false);
    if (ctx.failed()) return;
    auto* r = owner.addComponent<PrefabLevelControllerLevel40>();
    r->deleteThis = std::move(options);
    r->emojiParticalSystem = emoji;
    r->winPrefab = std::move(win);
}

DesignVerdict Level40Rule::design(const engine::Component& c) const {
    const int erased = shownCount(rule(c).deleteThis);
    // Both counts pass because an answer may name one option or two.
    return {erased == 1 || erased == 2, true};
}

void Level40Rule::hint(const engine::Component& c, const std::function<void(engine::Ref<ErasablePart>)>& pulse) const {
    const auto& options = rule(c).deleteThis;
    // An empty reference at index 2 also ends in the warning, so pulse gets a part that exists.
    if (options.size() >= 3 && options[2]) pulse(options[2]);
    else engine::logWarning("hint: the poll has fewer than three options; nothing to highlight");
}

// The first option answers the poll.
std::optional<SolutionStep> Level40Rule::nextStep(const engine::Component& c) const {
    return firstGoesOthersStay(rule(c).deleteThis);
}

const engine::GameObject* Level40Rule::winPicture(const engine::Component& c) const { return rule(c).winPrefab.get(); }

bool Level40Rule::showSolvedInPlace(engine::Component& c, engine::GameObject&) const {
    auto& poll = rule(c);
    // One erased option is already a full answer, so the others stay as they are. No stands are
    // added, which is why the copy's root goes unused.
    if (!poll.deleteThis.empty() && poll.deleteThis[0]) poll.deleteThis[0]->gameObject()->setActive(false);
    if (poll.emojiParticalSystem) poll.emojiParticalSystem->setActive(true);
    return true;
}
