#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

// One star button of the rating popup (star button, star row, panel).
class RatePopUp : public engine::ComponentOf<RatePopUp> {
public:
    int ID = 1;  // 1 to 5
    engine::Ref<engine::GameObject> thankyouPopup;

    // Any star marks the player as having rated and closes the popup a frame
    // later; the fifth star also asks for a store review.
    void StarOnclick();

private:
    engine::Routine thankYou();
};
