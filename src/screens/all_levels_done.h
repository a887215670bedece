#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

class UIManager;

// The moment after the catalogue's last level: a screen of its own with the gallery's
// progress; its button goes on to the next level, which starts the catalogue again.
class AllLevelsDone : public engine::ComponentOf<AllLevelsDone> {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> progress;  // "collected / all"
    engine::Ref<engine::ui::Slider> bar;
    std::vector<engine::Ref<engine::ui::Image>> gifts;  // one per gift, opened when collected
    std::string giftPicture, openGiftPicture;

    // Whether the level just solved was the last of the catalogue.
    static bool CatalogueJustFinished();
    void Show();
    bool showing() const { return panel && panel->activeSelf(); }
    int collected() const { return collected_; }

    void remapReferences(const engine::CloneMap& map) override;

private:
    int collected_ = 0;
};

// Builds the screen, hidden, under the game screen; `goOn` is what its button does.
AllLevelsDone* buildAllLevelsDone(engine::World& world, engine::GameObject* screen, std::function<void()> goOn);
