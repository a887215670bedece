/*
 * Opens the link through SDL; a failure returns SDL's error text.
 */
#include <SDL.h>

#include "platform/system_link.h"

std::string handLinkToSystem(const std::string& link) {
    if (SDL_OpenURL(link.c_str()) != 0) return SDL_GetError();
    return {};
}
