/*
 * Compares each drawable with what was stored for its component last frame and joins the differing
 * areas into one rectangle. Placement is compared first, then look, then content, and the first
 * difference decides the area. Every entry met is stamped with the current frame number, so an
 * older stamp marks a component that has gone.
 */
#include "engine/render/redraw_tracker.h"

namespace engine {

namespace {
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    // An empty rectangle adds nothing, so the all-zero start does not stretch the area to the
    // screen's corner.
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}
}  // namespace

std::optional<SDL_Rect> RedrawTracker::changedArea(const std::vector<Drawable>& items) {
    ++frame_;
    SDL_Rect dirty{0, 0, 0, 0};
    for (const Drawable& d : items) {
        auto [it, isNew] = seen_.try_emplace(d.component);
        Seen& seen = it->second;
        if (isNew) {
            dirty = unite(dirty, d.cover);
        } else if (seen.placement != d.placement) {
            dirty = unite(unite(dirty, seen.cover), d.cover);
        } else if (seen.look != d.look) {
            dirty = unite(dirty, d.cover);
        } else if (seen.content != d.content) {
            std::optional<SDL_Rect> part = d.drawer->changedArea(*d.component, d.pose);
            dirty = unite(dirty, part ? *part : d.cover);
        }
        seen = {d.placement, d.look, d.content, d.cover, frame_};
    }
    // Whatever went away since the last frame leaves its area to redraw.
    std::erase_if(seen_, [&](const auto& e) {
        if (e.second.frame == frame_) return false;
        dirty = unite(dirty, e.second.cover);
        return true;
    });
    if (dirty.w <= 0 || dirty.h <= 0) return std::nullopt;
    return dirty;
}

}  // namespace engine
