/*
 * Reads, checks and solves the level in which exactly one candidate is to be erased. parse fills
 * the component once all fields have passed, and the other methods work from that component. The
 * order of the candidates matters to them: index 0 is the one the solution takes, index 1 the one
 * the hint pulses.
 */
#include "game/rules/level27/level27_rule.h"

#include "engine/core/log.h"
#include "game/level_fields.h"
#include "game/rules/rule_fields.h"

void Level27Rule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(spec, {"deleteOneOfThis", "go", "emojiParticle", "winPrefab"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    PartList candidates = partList(spec, "deleteOneOfThis", ctx);
    if (ctx.failed()) return;
    // The hint reads index 1, and with a single candidate there would be no other to leave
    // standing.
    if (candidates.size() < 2) return ctx.fail("deleteOneOfThis", "needs at least two candidates");
    auto go = ctx.templateField(spec, "go", true);
    if (ctx.failed()) return;
    engine::GameObject* emoji = ctx.objectField(spec, "emojiParticle", false);
    if (ctx.failed()) return;
    auto win = ctx.templateField(spec, "winPrefab", false);
    if (ctx.failed()) return;
    auto* r = owner.addComponent<PrefabLevelControllerLevel27>();
    r->deleteOneOfThis = std::move(candidates);
    r->go = std::move(go);
    r->emojiParticle = emoji;
    r->winPrefab = std::move(win);
}

DesignVerdict Level27Rule::design(const engine::Component& c) const {
    // One is also the count that CheckLevelComplete accepts as a win.
    return {shownCount(rule(c).deleteOneOfThis) == 1, true};
}

void Level27Rule::hint(const engine::Component& c, const std::function<void(engine::Ref<ErasablePart>)>& pulse) const {
    const auto& candidates = rule(c).deleteOneOfThis;
    // The reference is tested as well as the size, so an empty second candidate ends in the same
    // warning.
    if (candidates.size() >= 2 && candidates[1]) pulse(candidates[1]);
    else engine::logWarning("hint: the level has fewer than two candidates; nothing to highlight");
}

// The first candidate goes, the others stay.
std::optional<SolutionStep> Level27Rule::nextStep(const engine::Component& c) const {
    return firstGoesOthersStay(rule(c).deleteOneOfThis);
}

const engine::GameObject* Level27Rule::winPicture(const engine::Component& c) const { return rule(c).winPrefab.get(); }

// The first candidate taken: every other one stands as a clone of go at its place.
bool Level27Rule::showSolvedInPlace(engine::Component& c, engine::GameObject& copyRoot) const {
    auto& pick = rule(c);
    for (size_t i = 0; i < pick.deleteOneOfThis.size(); ++i) {
        ErasablePart* candidate = pick.deleteOneOfThis[i].get();
        if (!candidate) continue;
        if (i > 0 && pick.go) {
            auto stand = pick.go->cloneTree();
            // The candidate's position is in world space, but the stand becomes a child of
            // copyRoot and needs a local one. With copyRoot at (100, 0), neither turned nor
            // scaled, a candidate at (130, 20) gives (30, 20).
            stand->setLocalPosition(copyRoot.inverseTransformPoint(candidate->gameObject()->position()));
            copyRoot.adoptChild(std::move(stand));
        }
        // Hides the first candidate as the one taken and the others because their stands replace
        // them.
        candidate->gameObject()->setActive(false);
    }
    if (pick.emojiParticle) pick.emojiParticle->setActive(true);
    return true;
}
