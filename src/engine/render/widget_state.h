#pragma once

#include "engine/core/game_object.h"
#include "engine/render/pose.h"

namespace engine {

// A selectable on the object or one of its parents that is not interactable greys the whole button.
bool underDisabledButton(const GameObject& o);
// Whether the object is itself a button (or another selectable).
bool isButton(const GameObject& o);

// Below this a text is a smudge, not letters.
inline constexpr int kSmallestTextPx = 6;
// The pixel size of a text of fontSize local units drawn in the pose.
int textPixelSize(float fontSize, const Pose& pose);

enum class TextBoxAlign { Left, Center, Right };
// Where a text's rendered lines (w by h pixels) go in its box: too long for it, they shrink
// to fit rather than spill over the neighbours (a wrapped text in both directions).
SDL_FRect fittedTextRect(float w, float h, const SDL_FRect& box, TextBoxAlign align, bool wrap);

}  // namespace engine
