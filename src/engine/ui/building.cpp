/*
 * Creates UI objects and puts picture or text widgets on them, with the fields set that the caller
 * passes and the others left at their defaults.
 */
#include "engine/ui/building.h"

#include "engine/ui/layers.h"

namespace engine::ui {

GameObject* uiObject(World& world, GameObject* parent, const std::string& name, Vec3 position) {
    GameObject* o = world.createObject(name, parent);
    // Layer checks such as EventSystem::anyHitOnLayer look at the object's layer.
    o->setLayer(kUiLayer);
    o->setLocalPosition(position);
    return o;
}

Image* addImage(GameObject* o, const std::string& picture, Vec2 size, Color color, int order, bool blocksInput) {
    auto* img = o->addComponent<Image>();
    img->sprite = picture;
    img->size = size;
    img->color = color;
    img->order = order;
    img->raycastTarget = blocksInput;
    return img;
}

// raycastTarget stays false, as Text's constructor sets it, so presses go to what lies beneath.
Text* addText(GameObject* o, const std::string& text, float fontSize, Vec2 size, Color color, int order) {
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->size = size;
    t->color = color;
    t->order = order;
    return t;
}

}  // namespace engine::ui
