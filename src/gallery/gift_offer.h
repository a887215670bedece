#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

// The gift popups of the end-of-level sequence, as far as the game has them:
// the gift catalogue and its saved states are not in the game yet, so the
// popups show their own pictures and a claim changes no gift state.

// Offers a newly reached gift for a rewarded video.
class OfferEarnGiftPopup : public engine::ComponentOf<OfferEarnGiftPopup> {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Button> claimButton;
    int currentid = 0;

    void Displaydata(int id);
    // Asks for the video, then closes the popup.
    void ClaimButton();
};

// Announces a collected gift; its claim opens the gallery screen.
class SuccessEarnGiftPopup : public engine::ComponentOf<SuccessEarnGiftPopup> {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::GameObject> galleryPopup;  // the gallery screen's object

    void Displaydata(int id);
    void ClaimButton();

    void onEnable() override;
    void onDisable() override;
};

// After the wait of the gift routine: levelPlayed 5 brings the first, free
// gift; every further multiple of 5 offers gift levelPlayed / 5 - 1 while
// the catalogue of giftCount gifts has one.
void showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup, int giftCount);
