#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

// The smallest building blocks of a screen; every object they make is on the UI layer.
namespace engine::ui {

GameObject* uiObject(World& world, GameObject* parent, const std::string& name, Vec3 position);
// A picture (path under data/, or a plain rectangle when empty); not a raycast target unless asked.
Image* addImage(GameObject* o, const std::string& picture, Vec2 size, Color color, int order, bool blocksInput = false);
Text* addText(GameObject* o, const std::string& text, float fontSize, Vec2 size, Color color, int order);

}  // namespace engine::ui
