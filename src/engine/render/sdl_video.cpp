/*
 * Keeps SDL's video subsystem and PNG support running for as long as an SdlVideo lives, and tells
 * whether a renderer's OpenGL is done in software.
 */
#include "engine/render/sdl_video.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

namespace engine {

namespace {
// GL's name for the renderer string, not in SDL's headers.
constexpr unsigned int kGlRenderer = 0x1F01;
}  // namespace

SdlVideo::SdlVideo() : ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (ok) IMG_Init(IMG_INIT_PNG);
}

SdlVideo::~SdlVideo() {
    // After a failed start there is nothing to shut down.
    if (!ok) return;
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing only six letters lets "opengles2" through as well as "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so nothing here links to GL; if the function or the name is
    // unavailable, the answer is false.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string s(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace engine
