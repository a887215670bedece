#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

class GalleryPopup;

// Offers a newly reached gift for a rewarded video.
class OfferEarnGiftPopup : public engine::ComponentOf<OfferEarnGiftPopup> {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Button> claimButton;
    int currentid = 0;

    void Displaydata(int id);
    // Asks for the video, then closes the popup.
    void ClaimButton();
    void remapReferences(const engine::CloneMap& map) override;
};

// Announces a collected gift; its claim opens the gallery screen.
class SuccessEarnGiftPopup : public engine::ComponentOf<SuccessEarnGiftPopup> {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<GalleryPopup> galleryPopup;  // the gallery screen to open

    void Displaydata(int id);
    void ClaimButton();

    void onEnable() override;
    void onDisable() override;
    void remapReferences(const engine::CloneMap& map) override;
};

// After the wait of the gift routine: levelPlayed 5 grants the first gift;
// every further multiple of 5 offers gift levelPlayed / 5 - 1 while the
// catalogue has one. Gift states change through the catalogue's protocol.
// Answers the position shown, if any.
std::optional<int> showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup);

// Shows the popup of a gift that is already granted (position 0) or offered:
// a gift caught up at a load, announced at the next end of a level.
void announceGift(int position, engine::GameObject* offerPopup, engine::GameObject* successPopup);
