#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

// A tester's view of the level: a frame round every erasable part that is
// shown, with how much of it is erased. Lives on a UI object at the world's
// origin; its frames are its children, made as parts appear and reused.
class PartOutlines : public engine::ComponentOf<PartOutlines> {
public:
    engine::Color color{0.95f, 0.15f, 0.55f, 1};
    float thickness = 4;  // world units
    int order = 16;

    void update() override;

private:
    engine::GameObject* frame(std::size_t index);
    std::vector<engine::Ref<engine::GameObject>> frames_;
};
