#pragma once

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/erase/pixel_image.h"

// How a text's ink lies on the picture under it, both as drawn on the screen.
struct InkOnPicture {
    int inkPixels = 0;  // pixels of the text that show
    int offFace = 0;    // of them, those off the picture's opaque face (its margin, its shadow) or too near its edge
    // Between the text's colour and the face under its ink, 1 (none) to 21 (black on white).
    double contrast = 21;
};

// ink: the text's pixels, of which only alpha counts, stretched over inkBox and tinted by textColour.
// picture: the panel's pixels stretched over pictureBox (mirrored when asked), tinted by tint.
// Ink keeps clearancePx from the edge of the face.
InkOnPicture inkOnPicture(const engine::PixelImage& ink, const SDL_FRect& inkBox, engine::Color textColour,
                          const engine::PixelImage& picture, const SDL_FRect& pictureBox, engine::Color tint,
                          bool mirrored, float clearancePx);

// A surface's pixels in the byte order of engine::PixelImage.
engine::PixelImage pixelsOf(SDL_Surface* surface);
