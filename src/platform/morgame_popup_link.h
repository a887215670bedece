#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

// The more-games popup: the promoted game's icon and name, and a button to its store page.
class MorgamePopupLink : public engine::ComponentOf<MorgamePopupLink> {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> gameName;

    // The popup's button; the popup stays open.
    void DownloadGame();

    void awake() override;
};
