/*
 * Checks level files and gathers what is wrong as lines of text. The folder check loads the
 * translations once, then runs the file check on each level with the same registry and
 * translations. A file that cannot be read yields just that one fault; one that loads goes on to
 * the rule, picture and title checks, with design warnings kept apart from faults. Pictures are
 * found by walking the built trees and not the JSON, so children made by the loader have to be
 * traced back to the node in the file.
 */
#include "game/level_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_raster.h"
#include "engine/render/sprite.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "game/level_design_check.h"
#include "game/rules/rule_set.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// Decodes each picture once per drawn size; remembers what it found. Whether an erasable
// picture shows anything is the loader's own check; here only decoding is left to try.
class PictureProbe {
public:
    explicit PictureProbe(std::string dataDir) : dataDir_(std::move(dataDir)) {}

    struct Verdict {
        std::string error;  // "" when the picture decodes
    };

    // The returned reference stays good while the probe lives, because inserting into a std::map
    // does not move its entries and none is removed. Sizes are rounded before the lookup, so
    // widths of 99.6 and 100.2 share an entry.
    const Verdict& probe(const std::string& picture, engine::Vec2 size) {
        const int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, engine::kMaxPictureSide);
        const int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, engine::kMaxPictureSide);
        auto key = std::make_tuple(picture, w, h);
        auto it = seen_.find(key);
        if (it != seen_.end()) return it->second;
        // A small copy tells whether the picture decodes at a fraction of the full size's cost.
        const float shrink = std::min(1.0f, kProbeSide / static_cast<float>(std::max(w, h)));
        // A 400 by 200 picture gets shrink 96 / 400 = 0.24 and is drawn at 96 by 48. At 400 by 1
        // the height would round to 0, so it is raised to 1. shrink never exceeds 1, so small
        // pictures are not enlarged.
        const int sw = std::max(1, static_cast<int>(std::lround(w * shrink)));
        const int sh = std::max(1, static_cast<int>(std::lround(h * shrink)));
        return seen_.emplace(key, decode(picture, sw, sh)).first->second;
    }

private:
    static constexpr float kProbeSide = 96;

    Verdict decode(const std::string& picture, int w, int h) const {
        Verdict v;
        const std::string full = (fs::path(dataDir_) / picture).string();
        engine::PictureResult r = engine::rasterisePicture(full, w, h);
        if (!r) {
            // Named as the level file names it, not by where this machine keeps it.
            v.error = r.error();
            // The search resumes after the inserted name, so the loop cannot match inside its own
            // replacement.
            for (size_t at = v.error.find(full); at != std::string::npos; at = v.error.find(full, at + picture.size()))
                v.error.replace(at, full.size(), picture);
        }
        return v;
    }

    std::string dataDir_;
    std::map<std::tuple<std::string, int, int>, Verdict> seen_;
};

// The loader turns an erasable node's picture into these children; faults name the node itself.
bool isMadeByLoader(const GameObject& o) {
    // Besides the surface's own node, a node counts if it is called "Tint" and is its parent's
    // third child; the position test keeps a node that merely shares the name from matching
    // elsewhere.
    return o.getComponent<engine::ErasableSurface>() ||
           (o.name() == "Tint" && o.parent() && o.parent()->childCount() >= 3 && o.parent()->child(2) == &o);
}

void checkPictures(const std::string& file, const std::string& tree, const GameObject& root, PictureProbe& pictures,
                   std::vector<std::string>& faults) {
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(const GameObject&, const std::string&)> visit = [&](const GameObject& o,
                                                                           const std::string& path) {
        const bool madeByLoader = isMadeByLoader(o);
        // A loader-made child reports under its parent's path: a bad picture on the surface of
        // Door reads "root/Level/Door.sprite", with no mention of the child.
        const std::string here = madeByLoader ? path : path + "/" + o.name();
        auto fault = [&](const std::string& field, const std::string& what) {
            faults.push_back(file + ": " + here + "." + field + ": " + what);
        };
        if (auto* surface = o.getComponent<engine::ErasableSurface>()) {
            const auto& v = pictures.probe(surface->picture, surface->size);
            if (!v.error.empty()) fault("sprite", v.error);
        } else if (auto* sprite = o.getComponent<engine::Sprite>()) {
            // An erasable node keeps its sprite switched off; its Surface child is checked instead.
            if (sprite->enabled()) {
                const auto& v = pictures.probe(sprite->picture, sprite->size);
                if (!v.error.empty()) fault(madeByLoader ? "glow" : "sprite", v.error);
            }
        }
        for (auto& child : o.children()) visit(*child, here);
    };
    visit(root, tree);
}

void checkTitle(const std::string& file, const std::string& term, engine::Localization& translations,
                std::vector<std::string>& faults) {
    // Returns early so that an unknown term gives one fault and not one for each language.
    if (!translations.hasTerm(term)) {
        faults.push_back(file + ": title: the term \"" + term + "\" has no translations");
        return;
    }
    // The term is looked up in the current language, so each language is made current in turn. The
    // caller's choice is put back after the loop, so nothing in between may return.
    const std::string before = translations.currentLanguage();
    for (const std::string& language : translations.languages()) {
        translations.setCurrentLanguage(language);
        if (translations.translate(term).empty())
            faults.push_back(file + ": title: the term \"" + term + "\" is not translated into " + language);
    }
    translations.setCurrentLanguage(before);
}

}  // namespace

std::vector<std::string> checkLevelFile(const std::string& path, const std::string& dataDir,
                                        const ComponentRegistry& registry, engine::Localization& translations,
                                        std::vector<std::string>* warnings, bool tutorial) {
    std::vector<std::string> faults;
    // No LevelReading is passed, so the default trial drawing of erasable pictures applies, unlike
    // at the game's start.
    LevelReadResult read = readLevelFile(path, dataDir, registry);
    if (!read) {
        faults.push_back(read.error());
        return faults;
    }
    LoadedLevel& level = read.value();
    // From here on a fault does not end the check, so one run can report rule, picture and title
    // faults together.
    if (engine::Result<void> rules = checkLevelRules(level); !rules) faults.push_back(rules.error());
    PictureProbe pictures(dataDir);
    checkPictures(level.file, "root", *level.entry.levelPrefab, pictures, faults);
    for (auto& [name, tree] : level.templates)
        if (tree) checkPictures(level.file, "templates." + name, *tree, pictures, faults);
    checkTitle(level.file, level.entry.titleTerm, translations, faults);
    if (warnings)
        for (const std::string& what : levelDesignWarnings(level, {.tutorial = tutorial}))
            warnings->push_back("warning: " + level.file + ": " + what);
    return faults;
}

LevelFolderCheck checkLevelFolder(const std::string& levelsDir, const std::string& dataDir) {
    LevelFolderCheck result;
    ComponentRegistry registry;
    registerGameComponents(registry);
    engine::Localization translations;
    const std::string i18n = (fs::path(dataDir) / "i18n").string();
    std::error_code ec;
    if (!fs::is_directory(i18n, ec)) {
        result.faults.push_back(i18n + ": no translations folder, so no title can be translated");
    } else if (engine::Result<void> loaded = translations.loadFolder(i18n); !loaded) {
        const std::string& err = loaded.error();
        // The error text may hold several lines, and each becomes a fault of its own; a newline at
        // the very end adds no further entry.
        size_t start = 0;
        while (start < err.size()) {
            size_t end = err.find('\n', start);
            if (end == std::string::npos) end = err.size();
            result.faults.push_back(err.substr(start, end - start));
            start = end + 1;
        }
    }
    engine::Result<std::vector<std::string>> listed = levelFilesIn(levelsDir);
    if (!listed) result.faults.push_back(listed.error());
    else if (listed->empty())
        result.faults.push_back(levelsDir + ": no level files (*.json): the game has nothing to play");
    // A folder that could not be listed gives an empty list, so the loop is skipped and the fault
    // recorded above remains.
    const std::vector<std::string> files = listed ? std::move(listed).value() : std::vector<std::string>{};
    for (const std::string& f : files) {
        ++result.filesChecked;
        // filesChecked has just been raised, so it is the file's place in name order counted from
        // 1; the first kTutorialLevels files are checked as tutorials.
        const bool tutorial = result.filesChecked <= kTutorialLevels;
        std::vector<std::string> faults =
            checkLevelFile(f, dataDir, registry, translations, &result.warnings, tutorial);
        // Counts files and not faults; folder and translation faults do not raise it.
        if (!faults.empty()) ++result.faultyFiles;
        result.faults.insert(result.faults.end(), faults.begin(), faults.end());
    }
    return result;
}

// Asks the rule that judges this tree for its win picture; the result is null when no rule judges
// it.
const GameObject* winPictureOf(const GameObject& root) {
    RuleSet::Judging rule = gameRules().judgingRuleOn(root);
    return rule ? rule.descriptor->winPicture(*rule.component) : nullptr;
}
