/*
 * Judges an attempt: one erased candidate wins and brings in the stands, any other count resets
 * the candidates.
 */
#include "game/rules/level27/prefab_level_controller_level27.h"

#include "engine/core/world.h"
#include "game/failed_attempt.h"
#include "game/vibration_pulse.h"

using namespace level_rules;

void PrefabLevelControllerLevel27::start() { uiManager = findUiManager(*world()); }

void PrefabLevelControllerLevel27::CheckLevelComplete() {
    if (countErased(deleteOneOfThis, kErased, true) != 1) {
        // Asked before resetEach, because the reset undoes the rubbing this looks for.
        const bool rubbed = FailedAttempt::anyRubbed({&deleteOneOfThis});
        sendFailRecord();
        resetEach(deleteOneOfThis);
        if (rubbed) FailedAttempt::raise();
        return;
    }
    for (const auto& candidate : deleteOneOfThis) {
        if (!candidate) continue;
        // A fraction of exactly kErased still counts as standing and gets a clone.
        if (candidate->erasedFraction() <= kErased && go) {
            engine::GameObject* stand = world()->instantiate(*go, gameObject(), false);
            stand->setPosition(candidate->gameObject()->position());
        }
        candidate->SetShown(false);
    }
    stopJudging();
    advanceCounters();
    winGameUi(uiManager);
    if (emojiParticle) emojiParticle->setActive(true);
    VibrationPulse::DoVibrate();
    placeWinObject(*this, winPrefab);
}

// uiManager is left out because start() looks it up; go and winPrefab are shared templates, not
// objects of the level's tree.
void PrefabLevelControllerLevel27::remapReferences(const engine::CloneMap& map) {
    map.remapAll(deleteOneOfThis);
    map.remap(emojiParticle);
}
