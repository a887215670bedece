#pragma once

#include "engine/core/component.h"

// Keeps its object, and the tree it belongs to, across scene reloads. Put it
// before any single-instance component on the same object: those may remove
// a duplicate object while it is being made.
class CC_KeepObjects : public engine::ComponentOf<CC_KeepObjects> {
public:
    void awake() override;
};
