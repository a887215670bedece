#pragma once

#include "engine/core/component.h"

// Applies the stored language at start-up.
class GameManager : public engine::ComponentOf<GameManager> {
public:
    void start() override;
};
