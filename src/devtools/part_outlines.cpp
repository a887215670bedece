/*
 * Each update gathers the shown erasable parts of the level and lays the i-th frame over the i-th
 * part, with the erased share as a label above it. Frames are made on first need and kept, so a
 * later update only moves, resizes or hides them. Building and updating are tied by child order:
 * the four edges come first, the label fifth.
 */
#include "devtools/part_outlines.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/erase/erasable_surface.h"
#include "engine/ui/layers.h"
#include "engine/ui/widgets.h"
#include "game/erasable_part.h"
#include "game/level_manager.h"

using engine::GameObject;

namespace {
constexpr const char* kEdges[] = {"Top", "Bottom", "Left", "Right"};

// Walks depth first and skips whole branches switched off; the object passed in is not itself
// tested.
void collectParts(GameObject& o, std::vector<ErasablePart*>& out) {
    if (auto* part = o.getComponent<ErasablePart>(); part && part->shown() && part->surface()) out.push_back(part);
    for (auto& child : o.children())
        if (child->activeSelf()) collectParts(*child, out);
}
}  // namespace

GameObject* PartOutlines::frame(std::size_t index) {
    if (index < frames_.size() && frames_[index]) return frames_[index].get();
    GameObject* f = world()->createObject("Outline", gameObject());
    f->setLayer(engine::ui::kUiLayer);
    for (const char* edge : kEdges) {
        GameObject* e = world()->createObject(edge, f);
        e->setLayer(engine::ui::kUiLayer);
        auto* line = e->addComponent<engine::ui::Image>();
        line->color = color;
        line->order = order;
        // Kept out of raycasts, so an edge does not catch presses meant for what lies under it.
        line->raycastTarget = false;
    }
    GameObject* label = world()->createObject("Erased", f);
    label->setLayer(engine::ui::kUiLayer);
    auto* text = label->addComponent<engine::ui::Text>();
    text->fontSize = 30;
    text->size = {160, 40};
    text->color = color;
    text->order = order;
    if (index >= frames_.size()) frames_.resize(index + 1);
    frames_[index] = f;
    return f;
}

void PartOutlines::update() {
    std::vector<ErasablePart*> parts;
    if (LevelManager::instance) collectParts(*LevelManager::instance->gameObject(), parts);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const engine::ErasableSurface* surface = parts[i]->surface();
        GameObject* at = surface->gameObject();
        const engine::Vec3 scale = at->lossyScale();
        // A mirrored part has a negative scale: size 200 at scale -0.5 still gives a width of 100.
        const float w = surface->size.x * std::abs(scale.x), h = surface->size.y * std::abs(scale.y);
        GameObject* f = frame(i);
        f->setActive(true);
        f->setLocalPosition(gameObject()->inverseTransformPoint(at->position()));
        // Both arrays follow the order of kEdges. With w 200 and h 100, Top sits at y 50 and Left
        // at x -100.
        const engine::Vec2 sizes[] = {{w, thickness}, {w, thickness}, {thickness, h}, {thickness, h}};
        const engine::Vec3 places[] = {{0, h / 2, 0}, {0, -h / 2, 0}, {-w / 2, 0, 0}, {w / 2, 0, 0}};
        for (int e = 0; e < 4; ++e) {
            GameObject* edge = f->children()[e].get();
            edge->setLocalPosition(places[e]);
            edge->getComponent<engine::ui::Image>()->size = sizes[e];
        }
        GameObject* label = f->children()[4].get();
        label->setLocalPosition({0, h / 2 + 24, 0});
        label->getComponent<engine::ui::Text>()->text =
            std::to_string(static_cast<int>(std::lround(parts[i]->erasedFraction() * 100))) + "%";
    }
    // Frames beyond the part count are hidden for reuse: after three parts, a single one leaves
    // frames 1 and 2 off.
    for (std::size_t i = parts.size(); i < frames_.size(); ++i)
        if (frames_[i]) frames_[i]->setActive(false);
}
