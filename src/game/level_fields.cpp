/*
 * Reads fields shared by several component parsers and turns sprite nodes into erasable parts.
 * Faults go to the parse context, and the return value is then only a fallback, null or an empty
 * list, so callers must ask the context before using it. Both part readers look their nodes up
 * through the context and pass them to makeErasable, which does the conversion once per node
 * however many fields name it.
 */
#include "game/level_fields.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_raster.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "game/erasable_part.h"

using nlohmann::json;
using engine::GameObject;

namespace {
// Sides are judged as rounded to whole pixels: 0.5 rounds to 1 and passes, 0.4 rounds to 0 and
// fails. The product is taken in long long because long may have only 32 bits.
bool usableSize(float w, float h) {
    return std::isfinite(w) && std::isfinite(h) && std::lround(w) >= 1 && std::lround(h) >= 1 &&
           w <= engine::kMaxPictureSide && h <= engine::kMaxPictureSide &&
           static_cast<long long>(std::lround(w)) * std::lround(h) <= engine::kMaxPicturePixels;
}

constexpr int kTrialSide = 64;
// Alpha must exceed this to count as visible: 16 is still nothing, 17 is something.
constexpr int kVisibleAlpha = 16;

// Returns an empty text when the picture shows something. The longer side shrinks to at most 64
// pixels and small pictures are not enlarged: 512 by 128 gives a factor of 0.125 and a trial of 64
// by 16. For 1000 by 4 the short side would round to 0, so it is held at 1.
std::string visibilityProblem(const std::string& file, float w, float h) {
    const float shrink = std::min(1.0f, kTrialSide / std::max(w, h));
    const int tw = std::max(1, static_cast<int>(std::lround(w * shrink)));
    const int th = std::max(1, static_cast<int>(std::lround(h * shrink)));
    engine::PictureResult trial = engine::rasterisePictureQuietly(file, tw, th);
    if (!trial) return "has a picture that cannot be drawn (" + trial.error() + ")";
    const engine::PixelImage& image = trial.value();
    // Pixels are four values each with alpha last, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] > kVisibleAlpha) return "";
    return "has a picture with no visible pixels, so it can never be erased";
}

}  // namespace

bool onlyFields(const json& spec, std::initializer_list<const char*> allowed, LevelParseContext& ctx) {
    for (auto& [key, value] : spec.items()) {
        if (key == "type" || key == "comment") continue;
        const std::string& name = key;  // a lambda may not capture a structured binding with every compiler
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; })) {
            ctx.fail(key, "unknown field");
            return false;
        }
    }
    return true;
}

// A list of count numbers, or the fallback when the field is absent.
std::vector<float> numbersField(const json& spec, const std::string& field, size_t count, std::vector<float> fallback,
                                LevelParseContext& ctx) {
    auto it = spec.find(field);
    if (it == spec.end()) return fallback;
    if (!it->is_array() || it->size() != count ||
        std::any_of(it->begin(), it->end(), [](const json& v) { return !v.is_number(); })) {
        ctx.fail(field, "must be a list of " + std::to_string(count) + " numbers");
        return fallback;
    }
    std::vector<float> out;
    for (auto& v : *it) out.push_back(v.get<float>());
    // Checked after the conversion to float, since a number that fits a double may be too large
    // for a float.
    if (std::any_of(out.begin(), out.end(), [](float v) { return !std::isfinite(v) || std::fabs(v) > 1e6f; })) {
        ctx.fail(field, "must hold numbers from -1000000 to 1000000");
        return fallback;
    }
    return out;
}

// Turns a node with a sprite into an erasable part: the picture moves to a first child
// that carries the surface, the second child is empty, the third carries the hint's tint.
ErasablePart* makeErasable(GameObject& node, const std::string& field, LevelParseContext& ctx) {
    // Several fields may name the same node. Converting it again would add a second surface, so
    // the first part is returned as it stands.
    if (auto* existing = node.getComponent<ErasablePart>()) return existing;
    auto* sprite = node.getComponent<engine::Sprite>();
    if (!sprite || sprite->picture.empty()) {
        ctx.fail(field, "\"" + node.name() + "\" has no sprite, so it cannot be an erasable part");
        return nullptr;
    }
    if (!usableSize(sprite->size.x, sprite->size.y)) {
        ctx.fail(field, "\"" + node.name() + "\" has an unusable size for an erasable picture");
        return nullptr;
    }
    // A picture that shows nothing could never be erased, so the level could never be solved.
    // A small trial drawing tells, at a fraction of the full picture's cost.
    // The picture was checked to be a relative path, so joining the text is enough.
    std::string file = ctx.dataDir();
    if (!file.empty() && file.back() != '/') file += '/';
    file += sprite->picture;
    // With HeaderOnly an invisible picture is not noticed here, which saves the drawing.
    if (ctx.pictureCheck() == PictureCheck::Drawn)
        if (std::string why = visibilityProblem(file, sprite->size.x, sprite->size.y); !why.empty()) {
            ctx.fail(field, "\"" + node.name() + "\" " + why);
            return nullptr;
        }
    // The node's own sprite would draw the whole picture over the erasing.
    sprite->setEnabled(false);
    // Listed before the new children exist, so that only the authored ones are moved behind them
    // at the end.
    std::vector<GameObject*> authored;
    for (auto& child : node.children()) authored.push_back(child.get());

    GameObject* surfaceObject = node.createChild("Surface");
    auto* surface = surfaceObject->addComponent<engine::ErasableSurface>();
    surface->picture = sprite->picture;
    surface->size = sprite->size;
    surface->color = sprite->color;
    surface->order = sprite->order;
    surface->setPicture(std::make_shared<engine::SharedPicture>(file, static_cast<int>(std::lround(sprite->size.x)),
                                                                static_cast<int>(std::lround(sprite->size.y))));
    node.createChild("Slot");
    GameObject* tintObject = node.createChild("Tint");
    auto* tint = tintObject->addComponent<engine::Sprite>();
    tint->picture = sprite->picture;
    tint->size = sprite->size;
    // Alpha 0 keeps the tint unseen until something raises it; its order places it just above the
    // surface.
    tint->color = {1, 1, 1, 0};
    tint->order = sprite->order + 1;
    // The slot is second to last only until the authored children are moved. With two of those the
    // node now has five children: surface 2, slot 3, tint 4.
    for (GameObject* o : {surfaceObject, node.child(node.childCount() - 2), tintObject}) o->setLayer(node.layer());
    for (GameObject* child : authored) child->setParent(&node, false);
    return node.addComponent<ErasablePart>();
}

PartList partList(const json& spec, const std::string& field, LevelParseContext& ctx) {
    PartList parts;
    std::set<GameObject*> seen;
    for (GameObject* o : ctx.objectListField(spec, field)) {
        // The set holds nodes, not names, and insert reports whether the node was new.
        if (!seen.insert(o).second) {
            ctx.fail(field, "names \"" + o->name() + "\" twice");
            return {};
        }
        ErasablePart* part = makeErasable(*o, field, ctx);
        if (!part) return {};
        parts.emplace_back(part);
    }
    return parts;
}

// The field is required: when it is missing, objectField records the fault and the result is null.
engine::Ref<ErasablePart> partField(const json& spec, const std::string& field, LevelParseContext& ctx) {
    GameObject* o = ctx.objectField(spec, field);
    if (!o) return nullptr;
    return makeErasable(*o, field, ctx);
}

engine::ui::Text* textOn(GameObject& o) {
    // A text already on the node keeps its look; the defaults below are only for a new one.
    if (auto* t = o.getComponent<engine::ui::Text>()) return t;
    auto* t = o.addComponent<engine::ui::Text>();
    t->fontSize = 64;
    t->size = {300, 90};
    t->color = {0.15f, 0.15f, 0.15f, 1};
    return t;
}
