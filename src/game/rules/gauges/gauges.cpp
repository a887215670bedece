/*
 * Moves the needles and the weight text with the share of the parts erased. Both gauges work in
 * lateUpdate: a held pointer makes them read the fractions and turn the needle, a release makes
 * them refresh the fractions first and set the needle to a fixed angle. In other frames they
 * change nothing.
 */
#include "game/rules/gauges/gauges.h"

#include <string>

#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/widgets.h"

namespace {
float fractionOf(const engine::Ref<ErasablePart>& part) { return part ? part->erasedFraction() : 0.0f; }

void refresh(const engine::Ref<ErasablePart>& part) {
    if (part) part->UpdateFraction();
}

void turn(const engine::Ref<engine::GameObject>& needle, engine::Vec3 euler) {
    if (needle) needle->setRotation(engine::Quat::fromEuler(euler));
}
}  // namespace

void PrefabLevelControllerLevel18Plugin::recompute() {
    // A missing part counts as 0. With half the small loaf and a quarter of the big one erased
    // this is 10 + 20 = 30, shown as 70 g.
    percent = 20 * fractionOf(breadSmall) + 80 * fractionOf(breadBig);
    if (!number) return;
    if (auto* text = number->getComponent<engine::ui::Text>())
        text->text = std::to_string(engine::roundHalfEven(100.0 - static_cast<double>(percent))) + " g";
}

void PrefabLevelControllerLevel18Plugin::lateUpdate() {
    const engine::PointerInput* pointer = engine::serviceFor<engine::PointerInput>(*this);
    if (pointer && pointer->releasedThisFrame()) {
        refresh(breadSmall);
        refresh(breadBig);
        recompute();
        // The angle that belongs to percent 0, whatever was erased: the needle swings back while
        // the text keeps the weight.
        turn(kim, {0, 180, 100});
    } else if (pointer && pointer->held()) {
        recompute();
        // Runs from 100 degrees at percent 0 to -100 at percent 100; a percent of 30 gives 70 * 2
        // - 100 = 40.
        turn(kim, {0, 180, (100 - percent) * 2 - 100});
    }
}

void PrefabLevelControllerLevel18Plugin::remapReferences(const engine::CloneMap& map) {
    map.remap(breadSmall);
    map.remap(breadBig);
    map.remap(number);
    map.remap(kim);
}

void PrefabLevelControllerNewLevel3Plugin::lateUpdate() {
    const engine::PointerInput* pointer = engine::serviceFor<engine::PointerInput>(*this);
    if (pointer && pointer->releasedThisFrame()) {
        refresh(cloth);
        percent = 100 * fractionOf(cloth);
        // The same angle as percent 0 gives below, so the needle returns to its start when the
        // pointer lifts.
        turn(kim, {0, 0, -50});
    } else if (pointer && pointer->held()) {
        percent = 100 * fractionOf(cloth);
        turn(kim, {0, 0, percent - 50});
    }
}

void PrefabLevelControllerNewLevel3Plugin::remapReferences(const engine::CloneMap& map) {
    map.remap(cloth);
    map.remap(kim);
}
