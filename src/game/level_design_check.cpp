#include "game/level_design_check.h"

#include "game/prefab_level_controller_level27.h"
#include "game/prefab_level_controller_level40.h"
#include "game/prefab_level_controller_type1.h"
#include "game/prefab_level_controller_type2.h"
#include "game/prefab_level_controller_type3.h"

using engine::GameObject;

namespace {

// One stroke over the whole picture erases every part that is shown; a hidden one cannot be rubbed.
int shownCount(const PartList& parts) {
    int n = 0;
    for (const auto& p : parts)
        if (p && p->gameObject()->activeInHierarchy()) ++n;
    return n;
}

int size(const PartList& parts) { return static_cast<int>(parts.size()); }

// What the rule decides at the release of that stroke, and at the tap after it (when the stroke
// failed, every part was put back, and only what the rule kept from the stroke still counts).
bool type1SolvedByEverything(const PrefabLevelControllerType1& r) {
    const bool stroke = shownCount(r.deleteThis) == size(r.deleteThis) && shownCount(r.dontDeleteThis) == 0;
    const bool tap = r.deleteThis.empty();
    return stroke || tap;
}

bool type2SolvedByEverything(const PrefabLevelControllerType2& r) {
    // A release that erased a part to keep ticks nothing; otherwise every shown target is ticked.
    const int ticked = shownCount(r.dontDeleteThis) == 0 ? shownCount(r.deleteThis) : 0;
    return ticked == size(r.deleteThis);
}

bool type3SolvedByEverything(const PrefabLevelControllerType3& r) {
    const bool stroke = shownCount(r.deleteThis) == size(r.deleteThis) && shownCount(r.dontDeleteThis) == 0;
    return stroke || r.deleteThis.empty();
}

bool level27SolvedByEverything(const PrefabLevelControllerLevel27& r) { return shownCount(r.deleteOneOfThis) == 1; }

bool level40SolvedByEverything(const PrefabLevelControllerLevel40& r) {
    const int erased = shownCount(r.deleteThis);
    return erased == 1 || erased == 2;
}

struct Judged {
    bool solvedByEverything = false;
    bool protectsSomething = true;
};

Judged judge(const GameObject& root) {
    auto& o = const_cast<GameObject&>(root);
    if (auto* r = o.getComponent<PrefabLevelControllerType1>())
        return {type1SolvedByEverything(*r), !r->dontDeleteThis.empty()};
    if (auto* r = o.getComponent<PrefabLevelControllerType2>())
        return {type2SolvedByEverything(*r), !r->dontDeleteThis.empty()};
    if (auto* r = o.getComponent<PrefabLevelControllerType3>())
        return {type3SolvedByEverything(*r), !r->dontDeleteThis.empty()};
    if (auto* r = o.getComponent<PrefabLevelControllerLevel27>()) return {level27SolvedByEverything(*r), true};
    if (auto* r = o.getComponent<PrefabLevelControllerLevel40>()) return {level40SolvedByEverything(*r), true};
    return {};
}

const GameObject* nextPhase(const GameObject& phase) {
    auto* r = const_cast<GameObject&>(phase).getComponent<PrefabLevelControllerType3>();
    if (!r || r->isThisFinalPhase) return nullptr;
    return r->nextPhasePrefab.get();
}

}  // namespace

std::vector<std::string> levelDesignWarnings(const LoadedLevel& level, LevelDesignOptions options) {
    std::vector<std::string> warnings;
    if (level.everythingGoes || options.tutorial || !level.entry.levelPrefab) return warnings;
    // The loader refuses a chain of phases that loops; the guard only bounds a broken one.
    const GameObject* phase = level.entry.levelPrefab.get();
    for (int n = 1; phase && n <= 64; ++n, phase = nextPhase(*phase)) {
        const std::string where = n == 1 ? "" : " in phase " + std::to_string(n);
        const Judged j = judge(*phase);
        if (j.solvedByEverything) warnings.push_back("solved by rubbing everything" + where);
        if (!j.protectsSomething) warnings.push_back("no part must stay" + where);
    }
    return warnings;
}
