#pragma once

#include "engine/core/component.h"

namespace engine {
class ErasableSurface;
}

// One erasable piece of a level. Its surface is on the first child; the third child
// carries the sprite that the hint tints.
class ErasablePart : public engine::ComponentOf<ErasablePart> {
public:
    // Stored for the hint; the part never reads it.
    bool isLerping = false;

    // The last computed erased fraction, 0 to 1; 0 for a part without a surface.
    float erasedFraction() const;
    // Recomputes the fraction now.
    void UpdateFraction();
    // Restores the whole picture; the fraction reads 0 after the next update.
    void Reset();
    // The finger stops erasing; the look stays.
    void SwitchOffErasing();
    // Takes the surface and this component away; the picture keeps its current look.
    void RemoveMachinery();
    // Shows or hides the part (a hidden part takes no input and is not drawn).
    void SetShown(bool shown);
    bool shown() const;

    engine::ErasableSurface* surface() const;
};
