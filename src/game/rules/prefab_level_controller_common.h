#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/erasable_part.h"
#include "game/ui_manager.h"

using PartList = std::vector<engine::Ref<ErasablePart>>;

// What every judging component shares: it judges once in every frame in which the
// primary pointer is released, unless that press began on a UI element. It judges late
// in the frame, so the surfaces have already erased under the last stretch of the stroke.
class PrefabLevelControllerBase : public engine::Component {
public:
    // Judge now.
    virtual void CheckLevelComplete() = 0;

    void lateUpdate() override;

protected:
    // A solved component never judges again, also when no win object takes it away.
    void stopJudging() { setEnabled(false); }
};

// The steps the rules have in common.
namespace level_rules {

constexpr float kErased = 0.7f;   // strictly above: erased
constexpr float kTouched = 0.3f;  // strictly above: touched (protected parts of the general rule)

// For each part in order, first update its fraction when forced; then count those above the threshold.
int countErased(const PartList& parts, float threshold, bool forced);
void resetEach(const PartList& parts);
void resetAll(const PartList& deleteThis, const PartList& dontDeleteThis, const PartList& dontCareThis);
void hideEach(const PartList& parts);
// currentLevel, then levelPlayed, each one up.
void advanceCounters();
// Clones the template under the parent of the rule's object, keeping its world placement, and
// removes the rule's object at the end of the frame. Nothing happens without a template.
engine::GameObject* placeWinObject(engine::Component& rule, const std::shared_ptr<const engine::GameObject>& winPrefab);
// The level's fail record: level played, its seconds so far.
void sendFailRecord();
void winGameUi(const engine::Ref<UIManager>& uiManager);
// The game screen controller, on the object named "UIManager".
UIManager* findUiManager(const engine::World& world);

}  // namespace level_rules
