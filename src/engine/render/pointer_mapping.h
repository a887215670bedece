#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine {

// The window's size in its own units (CSS pixels in a web page) and in the
// pixels it is drawn with (devicePixelRatio times as many on a phone).
struct WindowPixels {
    int windowW = 0, windowH = 0;
    int pixelsW = 0, pixelsH = 0;
};

// A mouse position, in window units, as a point of the drawing.
Vec2 mouseToPixels(float x, float y, const WindowPixels& size);
// A finger position, as shares of the window from 0 to 1, as a point of the drawing.
Vec2 fingerToPixels(float shareX, float shareY, const WindowPixels& size);

// One finger rubs: the first finger down leads until it lifts, and every
// other finger meanwhile does nothing.
class OneFinger {
public:
    enum class Use { Down, Move, Up, Ignore };
    Use down(std::int64_t finger);
    Use move(std::int64_t finger) const;
    Use up(std::int64_t finger);

private:
    std::optional<std::int64_t> leading_;
};

}  // namespace engine
