#include "game/level_components.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/adapters/analytics_sdk.h"
#include "engine/core/log.h"
#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_raster.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "game/erasable_part.h"
#include "game/gauges.h"
#include "game/prefab_level_controller_level27.h"
#include "game/prefab_level_controller_level40.h"
#include "game/prefab_level_controller_type1.h"
#include "game/prefab_level_controller_type2.h"
#include "game/prefab_level_controller_type3.h"
#include "game/tutorial_hand.h"

using nlohmann::json;
using engine::GameObject;

namespace {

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
    if (std::any_of(out.begin(), out.end(), [](float v) { return !std::isfinite(v) || std::fabs(v) > 1e6f; })) {
        ctx.fail(field, "must hold numbers from -1000000 to 1000000");
        return fallback;
    }
    return out;
}

bool usableSize(float w, float h) {
    return std::isfinite(w) && std::isfinite(h) && std::lround(w) >= 1 && std::lround(h) >= 1 &&
           w <= engine::kMaxPictureSide && h <= engine::kMaxPictureSide &&
           static_cast<long long>(std::lround(w)) * std::lround(h) <= engine::kMaxPicturePixels;
}

constexpr int kTrialSide = 64;
constexpr int kVisibleAlpha = 16;

std::string visibilityProblem(const std::string& file, float w, float h) {
    const float shrink = std::min(1.0f, kTrialSide / std::max(w, h));
    const int tw = std::max(1, static_cast<int>(std::lround(w * shrink)));
    const int th = std::max(1, static_cast<int>(std::lround(h * shrink)));
    engine::PictureResult trial = engine::rasterisePictureQuietly(file, tw, th);
    if (!trial) return "has a picture that cannot be drawn (" + trial.error() + ")";
    const engine::PixelImage& image = trial.value();
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] > kVisibleAlpha) return "";
    return "has a picture with no visible pixels, so it can never be erased";
}

// Turns a node with a sprite into an erasable part: the picture moves to a first child
// that carries the surface, the second child is empty, the third carries the hint's tint.
ErasablePart* makeErasable(GameObject& node, const std::string& field, LevelParseContext& ctx) {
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
    if (ctx.pictureCheck() == PictureCheck::Drawn)
        if (std::string why = visibilityProblem(file, sprite->size.x, sprite->size.y); !why.empty()) {
            ctx.fail(field, "\"" + node.name() + "\" " + why);
            return nullptr;
        }
    // The node's own sprite would draw the whole picture over the erasing.
    sprite->setEnabled(false);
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
    tint->color = {1, 1, 1, 0};
    tint->order = sprite->order + 1;
    for (GameObject* o : {surfaceObject, node.child(node.childCount() - 2), tintObject}) o->setLayer(node.layer());
    for (GameObject* child : authored) child->setParent(&node, false);
    return node.addComponent<ErasablePart>();
}

PartList partList(const json& spec, const std::string& field, LevelParseContext& ctx) {
    PartList parts;
    std::set<GameObject*> seen;
    for (GameObject* o : ctx.objectListField(spec, field)) {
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

engine::Ref<ErasablePart> partField(const json& spec, const std::string& field, LevelParseContext& ctx) {
    GameObject* o = ctx.objectField(spec, field);
    if (!o) return nullptr;
    return makeErasable(*o, field, ctx);
}

// The same part may not be asked to go and to stay.
void disjoint(const std::vector<std::pair<const char*, const PartList*>>& lists, LevelParseContext& ctx) {
    for (size_t i = 0; i < lists.size(); ++i)
        for (size_t j = i + 1; j < lists.size(); ++j)
            for (auto& a : *lists[i].second)
                for (auto& b : *lists[j].second)
                    if (a.get() == b.get()) {
                        ctx.fail(lists[j].first, "\"" + a->gameObject()->name() + "\" is also in " + lists[i].first);
                        return;
                    }
}

std::shared_ptr<const GameObject> templateOf(const json& spec, const std::string& field, bool required,
                                             LevelParseContext& ctx) {
    return ctx.templateField(spec, field, required);
}

// A judging rule stands alone on the root of its tree, where the hint looks for it.
bool ruleMayStandHere(GameObject& owner, LevelParseContext& ctx) {
    if (owner.parent()) {
        ctx.fail("type", "a completion rule belongs on the root node of its tree");
        return false;
    }
    if (owner.getComponent<PrefabLevelControllerBase>()) {
        ctx.fail("type", "a tree holds one completion rule only");
        return false;
    }
    if (owner.getComponent<PrefabLevelControllerLevel18Plugin>() ||
        owner.getComponent<PrefabLevelControllerNewLevel3Plugin>()) {
        ctx.fail(
            "type",
            "list the completion rule before the gauge, so that the gauge shows the parts as the rule leaves them");
        return false;
    }
    return true;
}

struct GeneralLists {
    PartList deleteThis, dontDeleteThis, dontCareThis;
};

bool readGeneralLists(const json& spec, GeneralLists& out, LevelParseContext& ctx) {
    out.deleteThis = partList(spec, "deleteThis", ctx);
    if (ctx.failed()) return false;
    out.dontDeleteThis = partList(spec, "dontDeleteThis", ctx);
    if (ctx.failed()) return false;
    out.dontCareThis = partList(spec, "dontCareThis", ctx);
    if (ctx.failed()) return false;
    disjoint(
        {{"deleteThis", &out.deleteThis}, {"dontDeleteThis", &out.dontDeleteThis}, {"dontCareThis", &out.dontCareThis}},
        ctx);
    return !ctx.failed();
}

void parseType1(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"deleteThis", "dontDeleteThis", "dontCareThis", "winPrefab"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    GeneralLists lists;
    if (!readGeneralLists(spec, lists, ctx)) return;
    auto win = templateOf(spec, "winPrefab", false, ctx);
    if (ctx.failed()) return;
    auto* rule = owner.addComponent<PrefabLevelControllerType1>();
    rule->deleteThis = std::move(lists.deleteThis);
    rule->dontDeleteThis = std::move(lists.dontDeleteThis);
    rule->dontCareThis = std::move(lists.dontCareThis);
    rule->winPrefab = std::move(win);
}

void parseType2(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"deleteThis", "dontDeleteThis", "dontCareThis", "winPrefab", "tick"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    GeneralLists lists;
    if (!readGeneralLists(spec, lists, ctx)) return;
    auto win = templateOf(spec, "winPrefab", false, ctx);
    if (ctx.failed()) return;
    auto tick = templateOf(spec, "tick", true, ctx);
    if (ctx.failed()) return;
    auto* rule = owner.addComponent<PrefabLevelControllerType2>();
    rule->deleteThis = std::move(lists.deleteThis);
    rule->dontDeleteThis = std::move(lists.dontDeleteThis);
    rule->dontCareThis = std::move(lists.dontCareThis);
    rule->winPrefab = std::move(win);
    rule->tick = std::move(tick);
}

void parseType3(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(
            spec, {"deleteThis", "dontDeleteThis", "dontCareThis", "nextPhasePrefab", "isThisFinalPhase", "winPrefab"},
            ctx))
        return;
    if (!ruleMayStandHere(owner, ctx)) return;
    GeneralLists lists;
    if (!readGeneralLists(spec, lists, ctx)) return;
    const bool final = ctx.boolField(spec, "isThisFinalPhase", false);
    if (ctx.failed()) return;
    auto next = templateOf(spec, "nextPhasePrefab", !final, ctx);
    if (ctx.failed()) return;
    auto win = templateOf(spec, "winPrefab", false, ctx);
    if (ctx.failed()) return;
    auto* rule = owner.addComponent<PrefabLevelControllerType3>();
    rule->deleteThis = std::move(lists.deleteThis);
    rule->dontDeleteThis = std::move(lists.dontDeleteThis);
    rule->dontCareThis = std::move(lists.dontCareThis);
    rule->isThisFinalPhase = final;
    rule->nextPhasePrefab = std::move(next);
    rule->winPrefab = std::move(win);
}

void parseLevel27(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"deleteOneOfThis", "go", "emojiParticle", "winPrefab"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    PartList candidates = partList(spec, "deleteOneOfThis", ctx);
    if (ctx.failed()) return;
    if (candidates.size() < 2) return ctx.fail("deleteOneOfThis", "needs at least two candidates");
    auto go = templateOf(spec, "go", true, ctx);
    if (ctx.failed()) return;
    GameObject* emoji = ctx.objectField(spec, "emojiParticle", false);
    if (ctx.failed()) return;
    auto win = templateOf(spec, "winPrefab", false, ctx);
    if (ctx.failed()) return;
    auto* rule = owner.addComponent<PrefabLevelControllerLevel27>();
    rule->deleteOneOfThis = std::move(candidates);
    rule->go = std::move(go);
    rule->emojiParticle = emoji;
    rule->winPrefab = std::move(win);
}

void parseLevel40(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"deleteThis", "emojiParticalSystem", "winPrefab"}, ctx)) return;
    if (!ruleMayStandHere(owner, ctx)) return;
    PartList options = partList(spec, "deleteThis", ctx);
    if (ctx.failed()) return;
    if (options.size() < 3) return ctx.fail("deleteThis", "a poll needs at least three options");
    std::vector<std::string> names;
    for (auto& o : options) {
        const std::string& name = o->gameObject()->name();
        if (!AnalyticsSdk::validEventName(name))
            return ctx.fail("deleteThis", "option \"" + name +
                                              "\" is not usable in an event name (letters, digits and _ only, "
                                              "starting with a letter)");
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
    if (!AnalyticsSdk::validEventName("POLL_" + names[0] + "_" + names[1]))
        return ctx.fail("deleteThis",
                        "option names are too long: POLL_" + names[0] + "_" + names[1] + " exceeds 40 characters");
    GameObject* emoji = ctx.objectField(spec, "emojiParticalSystem", false);
    if (ctx.failed()) return;
    auto win = templateOf(spec, "winPrefab", false, ctx);
    if (ctx.failed()) return;
    auto* rule = owner.addComponent<PrefabLevelControllerLevel40>();
    rule->deleteThis = std::move(options);
    rule->emojiParticalSystem = emoji;
    rule->winPrefab = std::move(win);
}

engine::ui::Text* textOn(GameObject& o) {
    if (auto* t = o.getComponent<engine::ui::Text>()) return t;
    auto* t = o.addComponent<engine::ui::Text>();
    t->fontSize = 64;
    t->size = {300, 90};
    t->color = {0.15f, 0.15f, 0.15f, 1};
    return t;
}

void parseLevel18Plugin(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"breadSmall", "breadBig", "number", "kim"}, ctx)) return;
    auto small = partField(spec, "breadSmall", ctx);
    if (ctx.failed()) return;
    auto big = partField(spec, "breadBig", ctx);
    if (ctx.failed()) return;
    GameObject* number = ctx.objectField(spec, "number");
    if (ctx.failed()) return;
    GameObject* kim = ctx.objectField(spec, "kim");
    if (ctx.failed()) return;
    textOn(*number);
    auto* gauge = owner.addComponent<PrefabLevelControllerLevel18Plugin>();
    gauge->breadSmall = small;
    gauge->breadBig = big;
    gauge->number = number;
    gauge->kim = kim;
}

void parseNewLevel3Plugin(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"cloth", "kim"}, ctx)) return;
    auto cloth = partField(spec, "cloth", ctx);
    if (ctx.failed()) return;
    GameObject* kim = ctx.objectField(spec, "kim");
    if (ctx.failed()) return;
    auto* gauge = owner.addComponent<PrefabLevelControllerNewLevel3Plugin>();
    gauge->cloth = cloth;
    gauge->kim = kim;
}

void parseErasablePart(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"glow", "glowSize"}, ctx)) return;
    ErasablePart* part = makeErasable(owner, "type", ctx);
    if (!part) return;
    auto* tint = owner.child(2)->getComponent<engine::Sprite>();
    if (spec.contains("glow")) {
        std::string glow = ctx.textField(spec, "glow", "");
        if (ctx.failed()) return;
        if (engine::Result<void> usable = ctx.pictureUsable(glow); !usable) return ctx.fail("glow", usable.error());
        tint->picture = glow;
    }
    auto size = numbersField(spec, "glowSize", 2, {tint->size.x, tint->size.y}, ctx);
    if (ctx.failed()) return;
    if (!(size[0] > 0 && size[1] > 0)) return ctx.fail("glowSize", "must be positive");
    tint->size = {size[0], size[1]};
}

void parseText(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"text", "fontSize", "color", "size"}, ctx)) return;
    engine::ui::Text* t = textOn(owner);
    t->text = ctx.textField(spec, "text", t->text);
    if (ctx.failed()) return;
    const double fontSize = ctx.numberField(spec, "fontSize", t->fontSize);
    if (ctx.failed()) return;
    if (!(fontSize > 0 && fontSize <= 512)) return ctx.fail("fontSize", "must be between 0 and 512");
    t->fontSize = static_cast<float>(fontSize);
    auto rgb = numbersField(spec, "color", 3, {t->color.r, t->color.g, t->color.b}, ctx);
    if (ctx.failed()) return;
    t->color = {rgb[0], rgb[1], rgb[2], 1};
    auto size = numbersField(spec, "size", 2, {t->size.x, t->size.y}, ctx);
    if (ctx.failed()) return;
    t->size = {size[0], size[1]};
}

void parseHand(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {}, ctx)) return;
    owner.addComponent<DeactiveHandPrefab>();
}

void parseSwipingHand(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"swipe", "seconds"}, ctx)) return;
    auto* hand = owner.addComponent<SwipingHand>();
    auto swipe = numbersField(spec, "swipe", 2, {hand->swipe.x, hand->swipe.y}, ctx);
    if (ctx.failed()) return;
    if (!(std::abs(swipe[0]) <= 2000 && std::abs(swipe[1]) <= 2000))
        return ctx.fail("swipe", "must lie within 2000 units each way");
    hand->swipe = {swipe[0], swipe[1]};
    const double seconds = ctx.numberField(spec, "seconds", hand->seconds);
    if (ctx.failed()) return;
    if (!(seconds >= 0.2 && seconds <= 10)) return ctx.fail("seconds", "must be between 0.2 and 10");
    hand->seconds = static_cast<float>(seconds);
}

std::string templateName(const LoadedLevel& level, const GameObject* root) {
    for (auto& [name, t] : level.templates)
        if (t.get() == root) return name;
    return "root";
}

}  // namespace

void registerGameComponents(ComponentRegistry& registry) {
    registry.add("PrefabLevelControllerType1", parseType1);
    registry.add("PrefabLevelControllerType2", parseType2);
    registry.add("PrefabLevelControllerType3", parseType3);
    registry.add("PrefabLevelControllerLevel27", parseLevel27);
    registry.add("PrefabLevelControllerLevel40", parseLevel40);
    registry.add("PrefabLevelControllerLevel18Plugin", parseLevel18Plugin);
    registry.add("PrefabLevelControllerNewLevel3Plugin", parseNewLevel3Plugin);
    registry.add("ErasablePart", parseErasablePart);
    registry.add("Text", parseText);
    registry.add("DeactiveHandPrefab", parseHand);
    registry.add("SwipingHand", parseSwipingHand);
}

engine::Result<void> checkLevelRules(LoadedLevel& level) {
    std::vector<const GameObject*> roots{level.entry.levelPrefab.get()};
    for (auto& [name, t] : level.templates) roots.push_back(t.get());
    for (const GameObject* root : roots) {
        auto* phase = root ? root->getComponent<PrefabLevelControllerType3>() : nullptr;
        if (!phase) continue;
        std::set<const GameObject*> visited{root};
        std::vector<PrefabLevelControllerType3*> chain{phase};
        while (!phase->isThisFinalPhase) {
            const GameObject* next = phase->nextPhasePrefab.get();
            const std::string where =
                level.file + ": " + templateName(level, chain.back()->gameObject()) + ": nextPhasePrefab: ";
            auto* nextPhase = next ? next->getComponent<PrefabLevelControllerType3>() : nullptr;
            if (!nextPhase)
                return engine::Failure{where + "the next phase has no PrefabLevelControllerType3 on its root"};
            if (!visited.insert(next).second) {
                for (auto* p : chain) p->nextPhasePrefab.reset();
                return engine::Failure{where + "the phases loop and never reach a final phase"};
            }
            chain.push_back(nextPhase);
            phase = nextPhase;
        }
    }
    return {};
}

std::vector<LoadedLevel> withPlayableRules(std::vector<LoadedLevel> levels) {
    std::vector<LoadedLevel> playable;
    for (auto& level : levels) {
        if (engine::Result<void> rules = checkLevelRules(level)) {
            playable.push_back(std::move(level));
        } else {
            engine::logError("level file skipped: " + rules.error());
            releaseLevel(level);
        }
    }
    return playable;
}
