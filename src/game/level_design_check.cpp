/*
 * Walks the phases of a loaded level from its own tree onwards, asks the rule of each phase for
 * its design verdict and turns the verdict into warning texts.
 */
#include "game/level_design_check.h"

#include "game/rules/rule_set.h"

using engine::GameObject;

std::vector<std::string> levelDesignWarnings(const LoadedLevel& level, LevelDesignOptions options) {
    std::vector<std::string> warnings;
    if (level.everythingGoes || options.tutorial || !level.entry.levelPrefab) return warnings;
    // The loader refuses a chain of phases that loops; the guard only bounds a broken one.
    const GameObject* phase = level.entry.levelPrefab.get();
    for (int n = 1; phase && n <= 64; ++n) {
        // The first phase is named by no number, so a one-phase level reads plainly; the second
        // gives " in phase 2".
        const std::string where = n == 1 ? "" : " in phase " + std::to_string(n);
        RuleSet::Judging rule = gameRules().judgingRuleOn(*phase);
        const DesignVerdict verdict = rule ? rule.descriptor->design(*rule.component) : DesignVerdict{};
        if (verdict.solvedByEverything) warnings.push_back("solved by rubbing everything" + where);
        if (!verdict.protectsSomething) warnings.push_back("no part must stay" + where);
        // A phase without a judging rule ends the walk, as only a rule knows what follows.
        phase = rule ? rule.descriptor->nextPhase(*rule.component) : nullptr;
    }
    return warnings;
}
