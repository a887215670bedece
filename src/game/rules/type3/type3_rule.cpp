/*
 * Turns one phase's JSON into a controller and answers questions about the chain of phases behind
 * it. parse sees a single phase, so checkLevel later follows nextPhasePrefab from phase to phase
 * to prove that the chain reaches a final one. winPicture walks the same links to find the final
 * phase's win prefab, while design and nextStep look at the given phase alone.
 */
#include "game/rules/type3/type3_rule.h"

#include <set>

#include "game/level_catalogue.h"
#include "game/level_fields.h"
#include "game/rules/rule_fields.h"

void Type3Rule::parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const {
    if (!onlyFields(
            spec, {"deleteThis", "dontDeleteThis", "dontCareThis", "nextPhasePrefab", "isThisFinalPhase", "winPrefab"},
            ctx))
        return;
    if (!ruleMayStandHere(owner, ctx)) return;
    GeneralLists lists;
    if (!readGeneralLists(spec, lists, ctx)) return;
    const bool final = ctx.boolField(spec, "isThisFinalPhase", false);
    if (ctx.failed()) return;
    // A next phase is required exactly when this one is not final.
    auto next = ctx.templateField(spec, "nextPhasePrefab", !final);
    if (ctx.failed()) return;
    auto win = ctx.templateField(spec, "winPrefab", false);
    if (ctx.failed()) return;
    // The component is added only after the fields have been read, so a failed parse leaves no
    // half-filled controller on the owner.
    auto* r = owner.addComponent<PrefabLevelControllerType3>();
    takeGeneralLists(*r, std::move(lists));
    r->isThisFinalPhase = final;
    r->nextPhasePrefab = std::move(next);
    r->winPrefab = std::move(win);
}

namespace {
// Names a tree for failure texts by comparing addresses; an object that is no template's root is
// reported as "root".
std::string treeName(const LoadedLevel& level, const engine::GameObject* root) {
    for (auto& [name, t] : level.templates)
        if (t.get() == root) return name;
    return "root";
}
}  // namespace

engine::Result<void> Type3Rule::checkLevel(engine::Component& c, LoadedLevel& level) const {
    auto* phase = &rule(c);
    // Seeded with the starting phase, so a phase that names itself is caught on the first step.
    std::set<const engine::GameObject*> visited{phase->gameObject()};
    std::vector<PrefabLevelControllerType3*> chain{phase};
    while (!phase->isThisFinalPhase) {
        const engine::GameObject* next = phase->nextPhasePrefab.get();
        const std::string where =
            level.file + ": " + treeName(level, chain.back()->gameObject()) + ": nextPhasePrefab: ";
        auto* nextPhase = next ? next->getComponent<PrefabLevelControllerType3>() : nullptr;
        // A missing next prefab ends here too, since nextPhase is then null.
        if (!nextPhase) return engine::Failure{where + "the next phase has no PrefabLevelControllerType3 on its root"};
        if (!visited.insert(next).second) {
            // Phases in a loop own each other through shared_ptr and would never be freed, so the
            // links of the walked chain are reset. For A to B to A, the second step finds A
            // already visited while chain holds A and B. next may dangle after this and must not
            // be read.
            for (auto* p : chain) p->nextPhasePrefab.reset();
            return engine::Failure{where + "the phases loop and never reach a final phase"};
        }
        chain.push_back(nextPhase);
        phase = nextPhase;
    }
    return {};
}

const engine::GameObject* Type3Rule::nextPhase(const engine::Component& c) const {
    const auto& r = rule(c);
    // A next prefab given to a final phase is ignored.
    return r.isThisFinalPhase ? nullptr : r.nextPhasePrefab.get();
}

DesignVerdict Type3Rule::design(const engine::Component& c) const {
    return strokeOverEverything(rule(c).deleteThis, rule(c).dontDeleteThis);
}

// One stroke a phase.
std::optional<SolutionStep> Type3Rule::nextStep(const engine::Component& c) const {
    return SolutionStep{rule(c).deleteThis, rule(c).dontDeleteThis};
}

// The loader refuses a chain of phases that loops; the guard only bounds a broken one.
const engine::GameObject* Type3Rule::winPicture(const engine::Component& c) const {
    const PrefabLevelControllerType3* phase = &rule(c);
    // At most 64 phases are examined. A broken link, a final phase further along or one without a
    // win prefab gives null.
    for (int guard = 0; phase && guard < 64; ++guard) {
        if (phase->isThisFinalPhase) return phase->winPrefab.get();
        const engine::GameObject* next = phase->nextPhasePrefab.get();
        phase = next ? next->getComponent<PrefabLevelControllerType3>() : nullptr;
    }
    return nullptr;
}
