/*
 * Turns pointer releases into calls of CheckLevelComplete and holds the steps that the rule
 * components build their verdicts from. A rule counts erased parts first, then either resets them
 * for another try or advances the counters, enables the win UI and swaps its object for the win
 * template.
 */
#include "game/rules/prefab_level_controller_common.h"

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "game/mouse_hover_ui.h"
#include "game/time_manager.h"
#include "game/ui_manager.h"
#include "net/log_manager.h"

void PrefabLevelControllerBase::lateUpdate() {
    const engine::PointerInput* pointer = engine::serviceFor<engine::PointerInput>(*this);
    // A press that began on a button was meant for the button, not the picture.
    if (pointer && pointer->releasedThisFrame() && !MouseHoverUI::PressBeganOnUIElement()) CheckLevelComplete();
}

namespace level_rules {

int countErased(const PartList& parts, float threshold, bool forced) {
    int count = 0;
    for (const auto& part : parts) {
        if (!part) continue;
        // Without forced, the part's last stored fraction is judged as it stands.
        if (forced) part->UpdateFraction();
        // The comparison is strict, so a part exactly at the threshold is not counted. Null parts
        // are skipped too, which keeps the count below the list's size.
        if (part->erasedFraction() > threshold) ++count;
    }
    return count;
}

void resetEach(const PartList& parts) {
    for (const auto& part : parts)
        if (part) part->Reset();
}

void resetAll(const PartList& deleteThis, const PartList& dontDeleteThis, const PartList& dontCareThis) {
    resetEach(deleteThis);
    resetEach(dontDeleteThis);
    resetEach(dontCareThis);
}

void hideEach(const PartList& parts) {
    for (const auto& part : parts)
        if (part) part->SetShown(false);
}

void advanceCounters() { DataManager::advanceLevelCounters(); }

engine::GameObject* placeWinObject(engine::Component& rule,
                                   const std::shared_ptr<const engine::GameObject>& winPrefab) {
    if (!winPrefab) return nullptr;
    engine::World* world = rule.world();
    engine::GameObject* self = rule.gameObject();
    // The clone is made while the rule's object still exists, because its parent is the place
    // where the clone goes.
    engine::GameObject* win = world->instantiate(*winPrefab, self->parent(), true);
    world->destroy(self);
    // Callers can pass things on from the old object to this one, as the ticks of the type 2 rule
    // are; null means the old object stays.
    return win;
}

void sendFailRecord() {
    // Without a TimeManager the record still goes out, with a duration of 0.
    const int duration = TimeManager::instance ? TimeManager::instance->getTime() : 0;
    LogManager::LogLevel(DataManager::currentLevel(), LevelDifficulty::Easy, duration, PassLevelStatus::Fail,
                         "storymode");
}

void winGameUi(const engine::Ref<UIManager>& uiManager) {
    if (uiManager) uiManager->WinGameUIEnable();
}

UIManager* findUiManager(const engine::World& world) {
    engine::GameObject* o = world.find("UIManager");
    return o ? o->getComponent<UIManager>() : nullptr;
}

}  // namespace level_rules
