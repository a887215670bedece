#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/drawable_scan.h"

namespace engine {

// Remembers what each drawable looked like and covered when it was last drawn, and
// works out the screen area that differs from it.
class RedrawTracker {
public:
    // The area this frame's drawables differ in from the last frame's, or none; a
    // drawable's content change redraws only the part that changed, when its drawer knows it.
    std::optional<SDL_Rect> changedArea(const std::vector<Drawable>& items);
    // The next frame is drawn whole (the screen was lost or resized).
    void forget() { seen_.clear(); }

private:
    struct Seen {
        std::size_t placement = 0;
        std::size_t look = 0;
        std::uint64_t content = 0;
        SDL_Rect cover{};
        std::uint64_t frame = 0;
    };
    std::unordered_map<const Component*, Seen> seen_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
