/*
 * Puts together the screen's buttons and captions from the engine's pictures and texts. Round and
 * pill buttons both go through addButton, so they share its tap sound and raycast setup, and the
 * close button is a round one with an action from setsActive. Icons and captions are drawn one
 * order above their button, so a button takes up two layers.
 */
#include "screens/scene_widgets.h"

#include "engine/i18n/localized_text.h"
#include "settings/sound_manager.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace scene {

std::string art(const std::string& file) { return "art/ui/" + file; }

ui::Button* addButton(GameObject* o, const std::string& picture, Vec2 size, Color color, int order,
                      std::function<void()> action) {
    addImage(o, picture, size, color, order, true);
    auto* b = o->addComponent<ui::Button>();
    b->size = size;
    b->order = order;
    b->raycastTarget = false;  // the picture already answers the raycast
    // The sound manager is looked up at the press, so a button may be built before it exists;
    // without one the press is silent.
    b->clickFeedback = [] {
        if (SoundManager::instance) SoundManager::instance->PlaySoundTap();
    };
    // An empty action adds no listener, but the button still has its tap sound.
    if (action) b->addListener(std::move(action));
    return b;
}

ui::Button* roundButton(engine::World& world, GameObject* parent, const std::string& name, Vec3 position,
                        float diameter, Color color, const std::string& icon, int order, std::function<void()> action) {
    GameObject* o = uiObject(world, parent, name, position);
    ui::Button* b = addButton(o, art("disc.svg"), {diameter, diameter}, color, order, std::move(action));
    // An empty icon name leaves a plain disc.
    if (!icon.empty()) {
        // Icon size and lift follow the diameter: a disc of 96 gets an icon of about 54, raised by
        // about 3.
        GameObject* glyph = uiObject(world, o, "Icon", {0, diameter * 0.03f, 0});
        addImage(glyph, art(icon), {diameter * 0.56f, diameter * 0.56f}, palette::white, order + 1);
    }
    return b;
}

ui::Button* pillButton(engine::World& world, GameObject* parent, const std::string& name, Vec3 position, Vec2 size,
                       Color color, const std::string& term, int order, std::function<void()> action) {
    GameObject* o = uiObject(world, parent, name, position);
    ui::Button* b = addButton(o, art("pill.svg"), size, color, order, std::move(action));
    // Everything scales with the pill: at 320 by 110 the font is 46.2, the box 268.8 by 88 and the
    // lift 4.4.
    caption(world, o, "Caption", {0, size.y * 0.04f, 0}, term, size.y * 0.42f, {size.x * 0.84f, size.y * 0.8f},
            palette::white, order + 1);
    return b;
}

// The panel is both the button's parent and the object it hides, so the button disappears along
// with it.
ui::Button* closeButton(engine::World& world, GameObject* panel, Vec3 position, float diameter, int order) {
    return roundButton(world, panel, "CloseButton", position, diameter, palette::coral, "close.svg", order,
                       setsActive(panel, false));
}

ui::Text* caption(engine::World& world, GameObject* parent, const std::string& name, Vec3 position,
                  const std::string& term, float fontSize, Vec2 size, Color color, int order) {
    GameObject* o = uiObject(world, parent, name, position);
    // Starts empty because the words come from the term set on the next component.
    ui::Text* text = addText(o, "", fontSize, size, color, order);
    o->addComponent<engine::LocalizedText>()->setTerm(term);
    return text;
}

// The state is fixed when the action is made, so pressing twice does not toggle the object.
std::function<void()> setsActive(GameObject* target, bool active) {
    return [ref = engine::Ref<GameObject>(target), active] {
        if (ref) ref->setActive(active);
    };
}

}  // namespace scene
