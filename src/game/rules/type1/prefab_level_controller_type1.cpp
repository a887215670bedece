/*
 * Judges the general rule afresh at every release: all targets must be erased and no protected
 * part touched in the same judgement. Success hides the targets and ends the level. Failure
 * records the attempt, resets all three lists and raises feedback if something was rubbed, so no
 * progress carries over to the next stroke.
 */
#include "game/rules/type1/prefab_level_controller_type1.h"

#include "engine/core/world.h"
#include "game/data_manager.h"
#include "game/failed_attempt.h"
#include "game/mouse_hover_ui.h"
#include "game/tutorial_hand.h"
#include "game/ui_manager.h"
#include "game/vibration_pulse.h"

using namespace level_rules;

void PrefabLevelControllerType1::awake() {
    uiManager = findUiManager(*world());
    if (DataManager::currentLevel() == 3) startRoutine(guildHandEnable());
}

engine::Routine PrefabLevelControllerType1::guildHandEnable() {
    co_await engine::WaitSeconds{10};
    TutorialHand::Show(*world());
}

void PrefabLevelControllerType1::CheckLevelComplete() {
    const int targets = countErased(deleteThis, kErased, true);
    // Protected parts use the lower limit: at a fraction of 0.4 one already spoils the attempt,
    // while a target at 0.4 is not yet erased.
    const int touched = countErased(dontDeleteThis, kTouched, true);
    // The size includes null entries that the count skips, so the two match only when every entry
    // is a live, erased part. An empty target list matches with 0.
    if (touched == 0 && targets == static_cast<int>(deleteThis.size())) {
        stopJudging();
        hideEach(deleteThis);
        if (DataManager::currentLevel() <= 3) TutorialHand::Hide(*world());
        advanceCounters();
        winGameUi(uiManager);
        VibrationPulse::DoVibrate();
        placeWinObject(*this, winPrefab);
        return;
    }
    const bool rubbed = FailedAttempt::anyRubbed({&deleteThis, &dontDeleteThis, &dontCareThis});
    // Both findings read the current fractions, so they must be taken before resetAll.
    FailedAttempt::WhatWentWrong failure{FailedAttempt::erasedBeyond(dontDeleteThis, kTouched),
                                         touched == 0 && oneTargetShort()};
    sendFailRecord();
    if (DataManager::currentLevel() <= 3 && !MouseHoverUI::IsPointerOverUIElement()) TutorialHand::Show(*world());
    resetAll(deleteThis, dontDeleteThis, dontCareThis);
    if (rubbed) FailedAttempt::raise(std::move(failure));
}

// Targets at 0.9, 0.8 and 0.4 give started 3 and counted 2, which is one short. With the last at 0
// started is only 2, and the answer is false.
bool PrefabLevelControllerType1::oneTargetShort() const {
    int started = 0, counted = 0;
    for (const auto& part : deleteThis) {
        if (!part) continue;
        started += part->erasedFraction() > 0;
        counted += part->erasedFraction() > kErased;
    }
    const int targets = static_cast<int>(deleteThis.size());
    return targets > 0 && started == targets && counted == targets - 1;
}

void PrefabLevelControllerType1::remapReferences(const engine::CloneMap& map) {
    map.remapAll(deleteThis);
    map.remapAll(dontDeleteThis);
    map.remapAll(dontCareThis);
}
