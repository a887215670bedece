#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A picture in the world, centred on its object.
class Sprite : public ComponentOf<Sprite> {
public:
    std::string picture;  // path under the data folder
    Vec2 size{100, 100};
    Color color{1, 1, 1, 1};
    int order = 0;             // drawn above lower orders
    bool additive = false;     // adds its light to what lies below (a glow) instead of covering it
    bool fillsWindow = false;  // grown, its shape kept, over the bars around the play area too
};

}  // namespace engine
