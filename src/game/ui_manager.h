#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

// The game screen: the widgets over the level.
class UIManager : public engine::ComponentOf<UIManager> {
public:
    engine::Ref<engine::ui::Text> textLevel;
    engine::Ref<engine::ui::Text> textTitle;
    engine::Ref<engine::GameObject> NextLevelButton;
    engine::Ref<engine::GameObject> helpButton;

    void start() override;
    // Level number and title in the current language.
    void UpdateTextAndUI();
    // The end-of-level sequence, run by the completion rule that solved the level.
    void WinGameUIEnable();
};
