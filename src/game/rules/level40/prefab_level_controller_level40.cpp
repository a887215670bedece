/*
 * Judges the poll when a stroke is released. One or two erased options end the level: they are
 * hidden, their names reported, and the others put back. With none, or more than two, every option
 * is reset and play goes on.
 */
#include "game/rules/level40/prefab_level_controller_level40.h"

#include "engine/core/world.h"
#include "game/failed_attempt.h"
#include "game/vibration_pulse.h"
#include "net/analytics_bridge.h"

using namespace level_rules;

void PrefabLevelControllerLevel40::start() { uiManager = findUiManager(*world()); }

void PrefabLevelControllerLevel40::CheckLevelComplete() {
    // The forced count refreshes each fraction, and the loop below reads those same values again.
    const int erased = countErased(deleteThis, kErased, true);
    if (erased != 1 && erased != 2) {
        const bool rubbed = FailedAttempt::anyRubbed({&deleteThis});
        resetEach(deleteThis);
        if (rubbed) FailedAttempt::raise();
        return;
    }
    std::string eventName = "POLL";
    for (const auto& option : deleteThis) {
        if (!option) continue;
        if (option->erasedFraction() > kErased) {
            option->SetShown(false);
            // Names follow list order: erasing options A and C sends "POLL_A_C".
            eventName += "_" + option->gameObject()->name();
        } else {
            option->Reset();
            option->SwitchOffErasing();
        }
    }
    AnalyticsBridge::LogEventFirebase(eventName);
    stopJudging();
    if (emojiParticalSystem) emojiParticalSystem->setActive(true);
    advanceCounters();
    winGameUi(uiManager);
    VibrationPulse::DoVibrate();
    placeWinObject(*this, winPrefab);
    for (const auto& option : deleteThis)
        if (option) option->RemoveMachinery();
    // This removes the component alone; its object goes only when placeWinObject had a template.
    world()->destroy(this);
}

void PrefabLevelControllerLevel40::remapReferences(const engine::CloneMap& map) {
    map.remap(emojiParticalSystem);
    map.remapAll(deleteThis);
}
