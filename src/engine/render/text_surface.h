#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>

#include "engine/erase/sdl_handles.h"
#include "engine/render/font_chain.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text drawn in white on a transparent surface (tinted when it is drawn),
// each character from the first font of the chain that has it, lines on a
// common baseline. wrapWidth 0: one line per line break of the text.
SurfacePtr renderTextSurface(FontChain& fonts, std::string_view utf8, int pixelSize, int wrapWidth, TextAlign align);

// The width in pixels of one line drawn at a pixel size.
int textWidth(FontChain& fonts, std::u32string_view line, int pixelSize);

}  // namespace engine
