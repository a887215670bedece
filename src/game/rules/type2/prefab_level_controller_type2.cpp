#include "game/rules/type2/prefab_level_controller_type2.h"

#include <utility>

#include "engine/core/world.h"
#include "game/failed_attempt.h"
#include "game/tick_container.h"
#include "game/vibration_pulse.h"

using namespace level_rules;

namespace {
// The first child of the first child of the parent of "UIManager".
engine::GameObject* tickContainerObject(const engine::World& world) {
    engine::GameObject* ui = world.find("UIManager");
    engine::GameObject* canvas = ui ? ui->parent() : nullptr;
    engine::GameObject* first = canvas ? canvas->child(0) : nullptr;
    return first ? first->child(0) : nullptr;
}
}  // namespace

void PrefabLevelControllerType2::start() { uiManager = findUiManager(*world()); }

void PrefabLevelControllerType2::placeTick(ErasablePart& part) {
    if (!tick) return;
    engine::GameObject* mark = world()->instantiate(*tick, part.gameObject(), false);
    engine::GameObject* container = tickContainerObject(*world());
    if (!container) {
        // Without the screen's container the tick stays with the level, so it is not hidden with the part.
        mark->setParent(gameObject(), true);
        return;
    }
    if (auto* keeper = container->getComponent<TickContainer>()) {
        keeper->adopt(*mark, *gameObject());
    } else {
        mark->setParent(container, true);
    }
}

void PrefabLevelControllerType2::CheckLevelComplete() {
    // A tick is progress; only a release that ticks nothing and undoes rubbing failed.
    const int ticksBefore = num;
    const bool rubbed = FailedAttempt::anyRubbed({&deleteThis, &dontDeleteThis, &dontCareThis});
    // Judged before any tick: a stroke that also took a part to keep earns nothing, or one
    // stroke over the whole picture would tick every target and the next tap would win.
    const int protectedErased = countErased(dontDeleteThis, kErased, false);
    for (const auto& part : deleteThis) {
        if (!part) continue;
        if (protectedErased == 0 && part->erasedFraction() > kErased && part->shown()) {
            placeTick(*part);
            part->SetShown(false);
            ++num;
            VibrationPulse::DoVibrate();
        } else {
            part->Reset();
        }
    }
    if (protectedErased != 0 || num != static_cast<int>(deleteThis.size())) {
        // Read before the reset puts them back.
        FailedAttempt::WhatWentWrong failure{FailedAttempt::erasedBeyond(dontDeleteThis, kErased)};
        resetAll(deleteThis, dontDeleteThis, dontCareThis);
        if (rubbed && num == ticksBefore) FailedAttempt::raise(std::move(failure));
        return;
    }
    stopJudging();
    VibrationPulse::DoVibrate();
    advanceCounters();
    winGameUi(uiManager);
    if (engine::GameObject* win = placeWinObject(*this, winPrefab)) {
        if (engine::GameObject* container = tickContainerObject(*world()))
            if (auto* keeper = container->getComponent<TickContainer>()) keeper->handOver(*gameObject(), *win);
    }
}

void PrefabLevelControllerType2::remapReferences(const engine::CloneMap& map) {
    map.remapAll(deleteThis);
    map.remapAll(dontDeleteThis);
    map.remapAll(dontCareThis);
}
