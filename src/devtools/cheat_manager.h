#pragma once

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/ui/widgets.h"

// The developer panel and its switches. Both switches start off at every
// start of the game scene; the panel itself shows while the stored
// "Cheating" setting is on.
class CheatManager : public engine::SingleInstance<CheatManager, engine::Newcomer::removesItsObject> {
public:
    static constexpr engine::InstanceSlot<CheatManager>& instance = slot;

    engine::Ref<engine::GameObject> cheatPanel;
    // While on, rewarded videos are skipped and their rewards given at once.
    engine::Ref<engine::ui::Toggle> noAdsToggle;
    // Shows the frame rate and the outlines of the erasable parts.
    engine::Ref<engine::ui::Toggle> ingameDebugToggle;

    // The panel stays closed from the next start of the game scene on.
    void CloseCheatPanel();

    void awake() override;
};
