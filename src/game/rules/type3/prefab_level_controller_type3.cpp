/*
 * Judges one phase of a multi-phase level and moves the game on. CheckLevelComplete resets an
 * unsolved attempt and may report it as failed, swaps a solved middle phase for its next phase,
 * and on a solved final phase advances the counters and runs the win sequence. That sequence uses
 * the uiManager looked up in start.
 */
#include "game/rules/type3/prefab_level_controller_type3.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/failed_attempt.h"
#include "game/phase_change.h"
#include "game/vibration_pulse.h"

using namespace level_rules;

namespace {
// Where the cue goes: among the parts just cleared, or on the phase itself without any.
engine::Vec3 middleOf(const PartList& parts, const engine::GameObject& phase) {
    engine::Vec3 sum{};
    int n = 0;
    for (const auto& part : parts)
        if (part) {
            sum = sum + part->gameObject()->position();
            ++n;
        }
    if (n == 0) return phase.position();
    // The depth is fixed at 0, not averaged: parts at x 1 and 4 give 2.5 whatever their z.
    return {sum.x / static_cast<float>(n), sum.y / static_cast<float>(n), 0};
}
}  // namespace

void PrefabLevelControllerType3::start() { uiManager = findUiManager(*world()); }

void PrefabLevelControllerType3::CheckLevelComplete() {
    const int targets = countErased(deleteThis, kErased, false);
    const int protectedErased = countErased(dontDeleteThis, kErased, false);
    // With three targets, two erased fail, and so do three erased plus one protected part.
    // dontCareThis has no say in the verdict.
    if (targets < static_cast<int>(deleteThis.size()) || protectedErased != 0) {
        const bool rubbed = FailedAttempt::anyRubbed({&deleteThis, &dontDeleteThis, &dontCareThis});
        // The evidence of the attempt is gathered before resetAll touches the parts, and raised
        // after it.
        FailedAttempt::WhatWentWrong failure{FailedAttempt::erasedBeyond(dontDeleteThis, kErased)};
        resetAll(deleteThis, dontDeleteThis, dontCareThis);
        if (rubbed) FailedAttempt::raise(std::move(failure));
        return;
    }
    if (!isThisFinalPhase) {
        if (!nextPhasePrefab) {
            // The loader refuses such a level; one built otherwise stays playable.
            engine::logError("phase " + gameObject()->name() + " is not final but has no next phase");
            resetAll(deleteThis, dontDeleteThis, dontCareThis);
            return;
        }
        stopJudging();
        const engine::Vec3 cleared = middleOf(deleteThis, *gameObject());
        hideEach(deleteThis);
        // The parent is read from this phase, so the next one is placed before this one is
        // destroyed.
        world()->instantiate(*nextPhasePrefab, gameObject()->parent(), true);
        VibrationPulse::DoVibrate();
        PhaseChange::raise(cleared);
        world()->destroy(gameObject());
        return;
    }
    stopJudging();
    hideEach(deleteThis);
    // The win sequence takes currentLevel minus one as the level just solved, so the counters must
    // move first.
    advanceCounters();
    winGameUi(uiManager);
    // Without a win prefab the solved phase stays in place with its targets hidden.
    if (winPrefab) {
        world()->instantiate(*winPrefab, gameObject()->parent(), true);
        VibrationPulse::DoVibrate();
        world()->destroy(gameObject());
    }
}

// The prefabs are left out because they are shared templates, not objects inside the cloned tree.
void PrefabLevelControllerType3::remapReferences(const engine::CloneMap& map) {
    map.remapAll(deleteThis);
    map.remapAll(dontDeleteThis);
    map.remapAll(dontCareThis);
}
