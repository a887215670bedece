#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/building.h"
#include "engine/ui/widgets.h"

// Building blocks of the game screen: every object they make is on the UI layer.
namespace scene {

// The screen's colours.
namespace palette {
inline constexpr engine::Color ink{0.22f, 0.19f, 0.33f, 1};
inline constexpr engine::Color white{1, 1, 1, 1};
inline constexpr engine::Color coral{0.97f, 0.45f, 0.42f, 1};
inline constexpr engine::Color orange{0.99f, 0.62f, 0.25f, 1};
inline constexpr engine::Color sun{1.0f, 0.79f, 0.24f, 1};
inline constexpr engine::Color mint{0.30f, 0.80f, 0.56f, 1};
inline constexpr engine::Color sky{0.33f, 0.62f, 0.96f, 1};
inline constexpr engine::Color grape{0.58f, 0.44f, 0.90f, 1};
inline constexpr engine::Color dim{0.08f, 0.06f, 0.16f, 0.62f};
}  // namespace palette

using engine::ui::addImage;
using engine::ui::addText;
using engine::ui::uiObject;
// A pressable picture with an action; the picture answers the raycast.
engine::ui::Button* addButton(engine::GameObject* o, const std::string& picture, engine::Vec2 size, engine::Color color,
                              int order, std::function<void()> action);
// A round button: a tinted disc with a white icon on it.
engine::ui::Button* roundButton(engine::World& world, engine::GameObject* parent, const std::string& name,
                                engine::Vec3 position, float diameter, engine::Color color, const std::string& icon,
                                int order, std::function<void()> action);
// A pill button with a caption (a term of the translations).
engine::ui::Button* pillButton(engine::World& world, engine::GameObject* parent, const std::string& name,
                               engine::Vec3 position, engine::Vec2 size, engine::Color color, const std::string& term,
                               int order, std::function<void()> action);
// A coral cross that hides the object it is on.
engine::ui::Button* closeButton(engine::World& world, engine::GameObject* panel, engine::Vec3 position, float diameter,
                                int order);
// A text showing a term's translation in the current language.
engine::ui::Text* caption(engine::World& world, engine::GameObject* parent, const std::string& name,
                          engine::Vec3 position, const std::string& term, float fontSize, engine::Vec2 size,
                          engine::Color color, int order);

// An action that shows (or hides) the object, if it is still there when pressed.
std::function<void()> setsActive(engine::GameObject* target, bool active);

// Picture paths of the screen.
std::string art(const std::string& file);

}  // namespace scene
