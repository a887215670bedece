#pragma once

#include <optional>
#include <string_view>

#include "engine/core/component.h"

// The developer panel's level jump: the level typed into the input field on
// the same object is stored as the current level, and the game scene starts
// again on it. The solved count is left alone, so the gift schedule goes on.
class EnterLevelInputfield : public engine::ComponentOf<EnterLevelInputfield> {
public:
    void LoadLevel();
};

// A decimal 32-bit whole number, with blanks around it and a sign allowed; none otherwise.
std::optional<int> parseLevelNumber(std::string_view text);
