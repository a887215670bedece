#pragma once

#include <functional>
#include <vector>

namespace engine {

// Which points of this frame's stroke fell on a widget: those work the widget, not
// a picture under it. The UI answers it through the world's services; null points
// (or no such service) mean none did.
struct StrokeOnWidgets {
    std::function<const std::vector<bool>*()> points;
};

}  // namespace engine
