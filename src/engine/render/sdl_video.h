#pragma once

#include <SDL.h>

namespace engine {

// Video, pictures and the window: initialised by open(), released in reverse.
struct SdlVideo {
    bool ok = false;
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

// A GL driver that draws on the processor (as under a virtual display) costs many times
// what SDL's own software renderer does for flat pictures, and keeps no frame to draw over.
bool isSoftwareGl(SDL_Renderer* renderer);

}  // namespace engine
