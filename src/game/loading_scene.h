#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

// The loading panel: a bar that fills at a fixed pace, then the first level.
class LoadingScene : public engine::ComponentOf<LoadingScene> {
public:
    engine::Ref<engine::GameObject> loadingPopup;
    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::ui::Slider> slider;
    float loadTime = 8;
    float loadTimeRemain = 0;

    void start() override;

private:
    engine::Routine loading();
};
