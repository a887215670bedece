#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

// A picture under the data folder with the size it was drawn at, for widgets
// that take a picture's own size.
struct Picture {
    std::string path;
    Vec2 nativeSize{100, 100};
    bool operator==(const Picture&) const = default;
};

}  // namespace engine
