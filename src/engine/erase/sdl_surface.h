#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

// An SDL surface freed with its owner; the erase and drawing layers share it.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace engine
