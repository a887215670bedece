#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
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

// Lights the stars of a row up to the one under the finger (or the mouse),
// so the player sees what is about to be given before letting go.
class RatingStarsGlow : public engine::ComponentOf<RatingStarsGlow> {
public:
    engine::Color lit{1.0f, 0.79f, 0.24f, 1};
    engine::Color unlit{0.84f, 0.82f, 0.9f, 1};

    // The number of the star under the pointer, 0 for none.
    int pointedStar() const;
    void update() override;
};
