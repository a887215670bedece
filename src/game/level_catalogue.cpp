/*
 * Turns JSON level files into object trees with components. The text passes size, nesting and
 * top-level field checks, then buildNode makes each tree's objects and notes which nodes list
 * components. Only when the root and the templates all exist do the registered parsers run,
 * because a component may refer to another tree. One LevelParseContext carries the current place
 * in the file and the fault through both passes. Reading a file stops at its first fault, returned
 * as text that starts with the file name; loading a folder logs that text and goes on to the next
 * file.
 */
#include "game/level_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "game/level_limits.h"

using nlohmann::json;
using engine::GameObject;

namespace {

struct Range {
    // Both ends are inclusive. With an upper bound of 0.1, the value 0.1f is about 0.1000000015
    // and would fail a comparison against the double.
    double lo, hi;
    // Compared as floats, the type the value is kept in, so that a bound written in the file holds.
    bool holds(float v) const { return v >= static_cast<float>(lo) && v <= static_cast<float>(hi); }
};

std::string rangeText(Range r) {
    std::ostringstream out;
    out << r.lo << " to " << r.hi;
    return out.str();
}

// An absent field succeeds and leaves out untouched, so callers preset the default there.
// Components past the end of the list keep their default too: with scale preset to 1, 1, 1, the
// list [2, 3] gives 2, 3, 1. The numbers are gathered in v first, so a fault leaves out as it was.
bool readVec(const json& node, const char* field, engine::Vec3& out, LevelParseContext& ctx, int minSize, Range range) {
    auto it = node.find(field);
    if (it == node.end()) return true;
    if (!it->is_array() || it->size() < static_cast<size_t>(minSize) || it->size() > 3) {
        ctx.fail(field, "must be a list of " + std::to_string(minSize) + " to 3 numbers");
        return false;
    }
    float v[3] = {out.x, out.y, out.z};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) {
            ctx.fail(field, "must hold numbers only");
            return false;
        }
        // Checked as the float it becomes: 1e300 is a double but no float.
        v[i] = (*it)[i].get<float>();
        if (!std::isfinite(v[i]) || !range.holds(v[i])) {
            ctx.fail(field, "must hold numbers from " + rangeText(range));
            return false;
        }
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// Zero flattens the object away and a huge scale blows it past the screen.
bool usableScale(const engine::Vec3& scale) {
    for (float s : {scale.x, scale.y, scale.z})
        if (!(std::fabs(s) >= static_cast<float>(level_limits::kMinScale) &&
              std::fabs(s) <= static_cast<float>(level_limits::kMaxScale)))
            return false;
    return true;
}

// Bracket depth of the raw text, outside strings; the parser and the tree walk both recurse.
int jsonNesting(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character as well, so an escaped quote does not end the string and
            // brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at the first excess: the caller only needs to know that the limit is passed.
            if (deepest > level_limits::kMaxJsonNesting) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// First pass: the object tree with its placement and names; components come later.
std::unique_ptr<GameObject> buildNode(const json& node, LevelParseContext& ctx, const std::string& path,
                                      std::map<std::string, GameObject*>& names,
                                      std::vector<std::pair<const json*, GameObject*>>& withComponents, int depth) {
    ctx.where = path;
    // A tree's top object comes in at depth 1, so a chain of exactly kMaxNodeDepth objects is
    // still accepted.
    if (depth > level_limits::kMaxNodeDepth) {
        ctx.fail("children", "objects nest deeper than " + std::to_string(level_limits::kMaxNodeDepth) + " levels");
        return nullptr;
    }
    if (!node.is_object()) {
        ctx.fail("node", "must be an object");
        return nullptr;
    }
    auto nameIt = node.find("name");
    if (nameIt == node.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
        ctx.fail("name", "every object needs a name");
        return nullptr;
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    std::string here = path.empty() ? name : path + "/" + name;
    ctx.where = here;
    // Reserves the name before the object exists, so a duplicate shows up in the same lookup; the
    // null is replaced once the object is created. The map covers one tree, so the root and a
    // template may use the same name.
    auto [named, fresh] = names.try_emplace(name, nullptr);
    if (!fresh) {
        ctx.fail("name", "\"" + name + "\" is used twice in one tree; names must be unique");
        return nullptr;
    }
    static constexpr std::array<std::string_view, 13> known = {"name",       "position", "rotation", "scale", "active",
                                                               "layer",      "sprite",   "size",     "color", "order",
                                                               "components", "children", "comment"};
    for (const auto& [k, v] : node.get_ref<const json::object_t&>())
        if (std::find(known.begin(), known.end(), std::string_view(k)) == known.end()) {
            ctx.fail(k, "unknown field");
            return nullptr;
        }
    auto obj = GameObject::create(name);
    named->second = obj.get();
    engine::Vec3 pos{}, rot{}, scale{1, 1, 1};
    const double far = level_limits::kMaxCoordinate, turn = level_limits::kMaxRotationDegrees;
    // Position and scale need at least two numbers, so a flat level can leave out z; rotation may
    // also be a single angle.
    if (!readVec(node, "position", pos, ctx, 2, {-far, far}) ||
        !readVec(node, "rotation", rot, ctx, 1, {-turn, turn}) ||
        !readVec(node, "scale", scale, ctx, 2, {-level_limits::kMaxScale, level_limits::kMaxScale}))
        return nullptr;
    // The range given to readVec spans zero, so factors too close to zero are caught here.
    if (!usableScale(scale)) {
        ctx.fail("scale", "each factor must be from " + rangeText({level_limits::kMinScale, level_limits::kMaxScale}) +
                              " in size (either sign)");
        return nullptr;
    }
    // readVec puts the first number in x, so [90] arrives as 90, 0, 0 and is moved to 0, 0, 90.
    // Longer lists keep their x, y, z order.
    if (auto angles = node.find("rotation"); angles != node.end() && angles->size() == 1)
        rot = {0, 0, rot.x};  // a lone angle turns in the picture plane
    obj->setLocalPosition(pos);
    obj->setLocalEulerAngles(rot);
    obj->setLocalScale(scale);
    obj->setActive(ctx.boolField(node, "active", true));
    obj->setLayer(ctx.wholeNumberField(node, "layer", 0, 0, level_limits::kMaxLayer));
    // The field helpers report a fault through ctx and not by their return value, so this one
    // check covers both calls above.
    if (ctx.failed()) return nullptr;
    if (node.find("sprite") != node.end()) {
        std::string picture = ctx.textField(node, "sprite", "");
        if (engine::Result<void> usable = ctx.pictureUsable(picture); !usable) {
            ctx.fail("sprite", usable.error());
            return nullptr;
        }
        auto* sprite = obj->addComponent<engine::Sprite>();
        sprite->picture = picture;
        // Without a size field the sprite is 100 by 100; z is here only because readVec works on
        // three numbers.
        engine::Vec3 size{100, 100, 0};
        if (!readVec(node, "size", size, ctx, 2, {0, level_limits::kMaxSpriteSide})) return nullptr;
        sprite->size = {size.x, size.y};
        // A minimum of three together with readVec's own maximum makes this exactly three numbers.
        // Alpha is not read from the file and is set to 1.
        engine::Vec3 rgb{1, 1, 1};
        if (!readVec(node, "color", rgb, ctx, 3, {0, 1})) return nullptr;
        sprite->color = {rgb.x, rgb.y, rgb.z, 1};
        sprite->order = ctx.wholeNumberField(node, "order", 0, -level_limits::kMaxOrder, level_limits::kMaxOrder);
        if (ctx.failed()) return nullptr;
    }
    if (auto parts = node.find("components"); parts != node.end()) {
        if (!parts->is_array()) {
            ctx.fail("components", "must be a list");
            return nullptr;
        }
        // Stores a pointer into the parsed document, which must therefore outlive the second pass;
        // readLevelText keeps doc until it returns. The node is noted before its children are
        // visited, so parents come before children in the list.
        withComponents.emplace_back(&node, obj.get());
    }
    if (auto kids = node.find("children"); kids != node.end()) {
        if (!kids->is_array()) {
            ctx.fail("children", "must be a list");
            return nullptr;
        }
        for (auto& k : *kids) {
            auto child = buildNode(k, ctx, here, names, withComponents, depth + 1);
            if (!child) return nullptr;
            // The recursive call left ctx.where at the child's path; later faults belong to this
            // object again.
            ctx.where = here;
            obj->adoptChild(std::move(child));
        }
    }
    return obj;
}

// One tree between the two passes. names and withComponents hold plain pointers to the objects
// under root; they stay valid when root passes to a shared_ptr, since the objects themselves do
// not move.
struct Tree {
    std::string label;
    std::unique_ptr<GameObject> root;
    std::map<std::string, GameObject*> names;
    std::vector<std::pair<const json*, GameObject*>> withComponents;
};

}  // namespace

// Drops the template components of the root and of each template but leaves the level's own
// pointers in place; a tree is freed when its last owner lets go. levelPrefab is held as const,
// hence the cast.
void releaseLevel(LoadedLevel& level) {
    std::vector<std::shared_ptr<GameObject>> trees;
    if (level.entry.levelPrefab) trees.push_back(std::const_pointer_cast<GameObject>(level.entry.levelPrefab));
    for (auto& [name, t] : level.templates) trees.push_back(t);
    for (auto& t : trees) t->dropTemplateComponents();
}

LevelReadResult readLevelText(const std::string& jsonText, const std::string& fileName, const std::string& dataDir,
                              const ComponentRegistry& registry, const LevelReading& reading) {
    auto fault = [&](const std::string& what) { return engine::Failure{fileName + ": " + what}; };
    // Size and nesting are both judged on the raw text, before the parser builds anything from it.
    if (jsonText.size() > level_limits::kMaxFileBytes)
        return fault("the file is larger than " + std::to_string(level_limits::kMaxFileBytes) + " bytes");
    if (jsonNesting(jsonText) > level_limits::kMaxJsonNesting)
        return fault("lists and objects nest deeper than " + std::to_string(level_limits::kMaxJsonNesting) + " levels");
    // The false argument turns parse exceptions off; malformed text then gives a discarded value,
    // which is tested next.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return fault("not well-formed JSON");
    if (!doc.is_object()) return fault("a level file holds one JSON object");
    for (auto& [k, v] : doc.items())
        if (k != "title" && k != "root" && k != "templates" && k != "comment" && k != "everythingGoes")
            return fault(k + ": unknown field");
    if (auto it = doc.find("everythingGoes"); it != doc.end() && !it->is_boolean())
        return fault("everythingGoes: must be true or false");
    if (!doc.contains("title") || !doc["title"].is_string() || doc["title"].get<std::string>().empty())
        return fault("title: missing (the title's localisation term)");
    if (!doc.contains("root")) return fault("root: missing (the level's object tree)");

    LevelParseContext ctx(fileName, dataDir, reading);
    std::vector<Tree> trees;
    std::map<std::string, std::shared_ptr<GameObject>> templates;
    // The tree is stored even when building it failed. Its root is then null, so the callers
    // return the fault at once and never reach the sharing step.
    auto build = [&](const std::string& label, const json& node) {
        Tree t;
        t.label = label;
        t.root = buildNode(node, ctx, label, t.names, t.withComponents, 1);
        trees.push_back(std::move(t));
        return !ctx.failed();
    };
    // The root has to be built first: the sharing step takes tree 0 as the level itself and treats
    // the rest as templates.
    if (!build("root", doc["root"])) return fault(ctx.error());
    if (auto it = doc.find("templates"); it != doc.end()) {
        if (!it->is_object()) return fault("templates: must map template names to object trees");
        for (auto& [name, node] : it->items())
            if (!build("templates." + name, node)) return fault(ctx.error());
    }
    // Templates are shared once every tree exists, so components may name any of them.
    std::vector<std::shared_ptr<GameObject>> roots;
    for (size_t i = 0; i < trees.size(); ++i) {
        std::shared_ptr<GameObject> shared(std::move(trees[i].root));
        roots.push_back(shared);
        // The tree labelled "templates.Star" is registered as "Star", the name the file gave it.
        // Index 0 is the root and gets no entry.
        if (i > 0) templates[trees[i].label.substr(std::string("templates.").size())] = shared;
    }
    ctx.templates = &templates;
    // From here on a fault must also break the links the components made between the trees.
    auto faultAfterSharing = [&](const std::string& what) {
        for (auto& root : roots) root->dropTemplateComponents();
        return fault(what);
    };
    for (auto& t : trees) {
        // Names are unique only within one tree, so the lookup table changes with the tree whose
        // components are being parsed.
        ctx.currentTree = &t.names;
        for (auto& [node, owner] : t.withComponents) {
            size_t index = 0;
            // Parsers run in list order, the root's tree first, so one cannot count on components
            // of later nodes being there yet.
            for (auto& spec : (*node)["components"]) {
                // Faults read like "root:Door.components[0]". The index rises here for each entry,
                // so it matches the zero-based place in the list.
                ctx.where = t.label + ":" + owner->name() + ".components[" + std::to_string(index++) + "]";
                if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
                    ctx.fail("type", "every component needs a \"type\"");
                    return faultAfterSharing(ctx.error());
                }
                std::string type = spec["type"].get<std::string>();
                const ComponentRegistry::Parser* parse = registry.find(type);
                if (!parse) {
                    ctx.fail("type", "unknown component type \"" + type + "\"");
                    return faultAfterSharing(ctx.error());
                }
                (*parse)(spec, *owner, ctx);
                if (ctx.failed()) return faultAfterSharing(ctx.error());
            }
        }
    }
    LoadedLevel level;
    level.file = fileName;
    level.entry.levelPrefab = roots.front();
    level.entry.titleTerm = doc["title"].get<std::string>();
    level.everythingGoes = doc.value("everythingGoes", false);
    // Moved only after the last parser has run, since ctx points at this map.
    level.templates = std::move(templates);
    return level;
}

LevelReadResult readLevelFile(const std::string& path, const std::string& dataDir, const ComponentRegistry& registry,
                              const LevelReading& reading) {
    // Faults carry only the file name, not the folder it was found in.
    std::string name = std::filesystem::path(path).filename().string();
    // One open for a readable file within the limit; anything else is looked at closer below.
    if (engine::Result<std::string> text = engine::readBoundedFile(path, level_limits::kMaxFileBytes))
        return readLevelText(text.value(), name, dataDir, registry, reading);
    std::error_code ec;
    // With ec passed, a missing or unreachable path does not throw but gives false, and so gets
    // this message too.
    if (!std::filesystem::is_regular_file(path, ec)) return engine::Failure{name + ": not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Failure{name + ": cannot be read"};
    // One byte past the limit is enough to refuse the file; a small file costs only its size.
    std::string text;
    char chunk[16384];
    // The text may grow to kMaxFileBytes + 1 and no further, which is just enough for
    // readLevelText to report its size fault.
    while (text.size() <= level_limits::kMaxFileBytes) {
        in.read(chunk, sizeof chunk);
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        // Clips the last piece: with 10 bytes left below the limit, a full chunk adds only 11,
        // which ends the loop one byte over.
        text.append(chunk, std::min(got, level_limits::kMaxFileBytes + 1 - text.size()));
        if (got < sizeof chunk) break;
    }
    return readLevelText(text, name, dataDir, registry, reading);
}

engine::Result<std::vector<std::string>> levelFilesIn(const std::string& levelsDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(levelsDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    if (ec) return engine::Failure{"cannot list the level folder " + levelsDir + ": " + ec.message()};
    // Directory iteration has no fixed order; sorting gives the levels the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<LoadedLevel> loadLevelCatalogue(const std::string& levelsDir, const std::string& dataDir,
                                            const ComponentRegistry& registry, PictureCheck pictureCheck) {
    std::vector<std::string> files;
    // If the folder cannot be listed, files stays empty and the check at the end logs the lack of
    // levels as well.
    if (auto listed = levelFilesIn(levelsDir)) files = std::move(listed).value();
    else engine::logError(listed.error());
    std::vector<LoadedLevel> levels;
    // Shared by the files of this run. It must outlive reading, which holds only its address.
    PictureVerdicts pictureVerdicts;
    const LevelReading reading{pictureCheck, &pictureVerdicts};
    for (auto& f : files) {
        LevelReadResult r = readLevelFile(f, dataDir, registry, reading);
        if (r) {
            levels.push_back(std::move(r).value());
        } else {
            engine::logError("level file skipped: " + r.error());
        }
    }
    if (levels.empty()) engine::logError("no usable level in " + levelsDir + ": the game has nothing to play");
    return levels;
}
