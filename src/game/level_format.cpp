/*
 * Answers what component parsers ask while a level file is read: objects and templates by name,
 * typed fields, and whether a picture may be used. The field readers record a fault in the context
 * and return a fallback, null or what they have so far, so parsers must check failed() after a
 * read. Picture paths are first judged as text, then followed on disk, then their content is
 * checked. The verdict is stored by path, and the folders passed on the way are remembered too, so
 * repeated questions cost little.
 */
#include "game/level_format.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/erase/picture_check.h"

using nlohmann::json;

namespace {

// Both are resolved paths (no "." or "..", no doubled or trailing slash), so
// a prefix ending at a slash is a parent.
bool isInside(const std::string& target, const std::string& root) {
    // The general test expects no slash at the end of the root, which "/" alone has.
    if (root == "/") return target.size() > 1 && target.front() == '/';
    // The slash after the prefix matters: for root "/data" the target "/data2/a.png" shares the
    // prefix but has "2" at that place, so it is outside.
    return target.size() > root.size() + 1 && target.compare(0, root.size(), root) == 0 && target[root.size()] == '/';
}

std::string joined(const std::string& folder, std::string_view part) {
    std::string out;
    out.reserve(folder.size() + 1 + part.size());
    out += folder;
    // A root of "/" already ends in a slash and gets no second one, which keeps the texts
    // comparable with those in plainFolders.
    if (out.empty() || out.back() != '/') out += '/';
    out += part;
    return out;
}

// The parts of a relative path, without empty and "." ones (as a path iterates them).
std::vector<std::string_view> partsOf(std::string_view relative) {
    // The views point into the given text, which must outlive them. "a//./b.png" gives "a" and
    // "b.png".
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= relative.size()) {
        std::size_t slash = relative.find('/', at);
        if (slash == std::string_view::npos) slash = relative.size();
        const std::string_view part = relative.substr(at, slash - at);
        if (!part.empty() && part != ".") parts.push_back(part);
        at = slash + 1;
    }
    return parts;
}

// What a path iterates as its extension: from the last dot of the file name, unless
// the name starts with it.
std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // "star.svg" gives ".svg", while a file named just ".svg" has no extension.
    if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
    return name.substr(dot);
}

enum class Found { Nothing, RegularFile, Other };

// Where a path under the (resolved) root leads, and what it finds there: one
// lstat per part while no part is a link (folders found plain before are not
// looked at again), resolved whole only when one is. Empty when nothing is there.
// A last part that opens as a plain file is checked at once, without its lstat.
// Kept as text: splitting and comparing paths cost more than the look-ups.
std::string leadsTo(const std::string& relative, PictureVerdicts& known, Found& found,
                    std::optional<engine::PictureCheck>& checked) {
    namespace fs = std::filesystem;
    const std::vector<std::string_view> parts = partsOf(relative);
    std::string walk = known.rootText;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        walk = joined(walk, parts[i]);
        const bool folder = i + 1 < parts.size();
        // Only parts seen not to be links are in this set, so skipping the look-up cannot step
        // over a link.
        if (folder && known.plainFolders.contains(walk)) continue;
        if (!folder) {
            // No value here means the quick way did not apply, and the lstat below decides
            // instead.
            checked = engine::checkPlainPictureFile(walk);
            if (checked) {
                found = Found::RegularFile;
                return walk;
            }
        }
        struct stat st {};
        if (lstat(walk.c_str(), &st) != 0) return {};
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            // One link may lead to others, so the whole path is resolved from the root, not just
            // the part reached, and the walk ends here.
            fs::path target = fs::canonical(known.root / relative, ec);
            // status() would overwrite the error code, so it is called only when resolving
            // succeeded; a failure of either one is then seen below.
            const fs::file_type type = ec ? fs::file_type::not_found : fs::status(target, ec).type();
            if (ec) return {};
            found = type == fs::file_type::regular ? Found::RegularFile : Found::Other;
            return target.string();
        }
        if (folder) known.plainFolders.insert(walk);
        found = S_ISREG(st.st_mode) ? Found::RegularFile : Found::Other;
    }
    return walk;
}

}  // namespace

engine::GameObject* LevelParseContext::object(const std::string& name) const {
    // Until the loader sets a tree, every name is unknown.
    if (!currentTree) return nullptr;
    auto it = currentTree->find(name);
    return it == currentTree->end() ? nullptr : it->second;
}

std::shared_ptr<engine::GameObject> LevelParseContext::templateNamed(const std::string& name) const {
    if (!templates) return nullptr;
    auto it = templates->find(name);
    return it == templates->end() ? nullptr : it->second;
}

engine::Result<void> LevelParseContext::pictureUsable(const std::string& path) const {
    // Contexts that share verdicts must have the same data folder, because the root is resolved
    // once and the verdicts are stored by relative path alone.
    PictureVerdicts& known = reading_.pictureVerdicts ? *reading_.pictureVerdicts : ownVerdicts_;
    auto verdict = known.byPath.find(path);
    // Refusals are stored as well, so a picture added later stays refused as long as these
    // verdicts are in use.
    if (verdict == known.byPath.end()) verdict = known.byPath.emplace(path, checkPicture(path, known)).first;
    return verdict->second;
}

engine::Result<void> LevelParseContext::checkPicture(const std::string& path, PictureVerdicts& known) const {
    namespace fs = std::filesystem;
    using engine::Failure;
    // A JSON text may hold a NUL, but system calls stop reading there and would look at a shorter
    // path than the one checked.
    if (path.find('\0') != std::string::npos) return Failure{"picture path holds a NUL byte"};
    // Any ".." is refused, even inside a name such as "a..b.png".
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos)
        return Failure{"picture \"" + path + "\" must be a path inside the data folder"};
    const std::string_view ext = extensionOf(path);
    // The comparison is exact, so ".PNG" is refused.
    if (ext != ".svg" && ext != ".png") return Failure{"picture \"" + path + "\" must be an SVG or PNG file"};
    // Resolved at the first picture that gets this far. If that fails the root stays empty, the
    // picture counts as missing, and the next new path tries again.
    if (known.root.empty()) {
        std::error_code ec;
        known.root = fs::canonical(dataDir_, ec);
        known.rootText = known.root.string();
    }
    Found found = Found::Nothing;
    std::optional<engine::PictureCheck> checked;
    const std::string target = known.root.empty() ? std::string() : leadsTo(path, known, found, checked);
    if (target.empty() || found != Found::RegularFile) return Failure{"picture \"" + path + "\" does not exist"};
    // A link inside the data folder may point anywhere; only where it leads counts.
    if (!isInside(target, known.rootText)) return Failure{"picture \"" + path + "\" leads outside the data folder"};
    // When the walk has already checked the file, its result is used; a picture reached through a
    // link is checked now.
    const engine::PictureCheck check = checked ? std::move(*checked) : engine::checkPictureFile(target);
    if (!check) return Failure{"picture \"" + path + "\": " + check.error()};
    return {};
}

void LevelParseContext::fail(const std::string& field, const std::string& what) {
    // Later faults are often consequences of the first, so they are dropped.
    if (!error_.empty()) return;
    // With where "root" and field "glow" the text starts "root.glow: ". It is never empty, which
    // failed() relies on.
    error_ = (where.empty() ? "" : where + ".") + field + ": " + what;
}

// Null can mean a fault or an optional field left out; only failed() tells them apart. A JSON null
// counts as left out here, whereas the text, number and bool readers refuse it.
engine::GameObject* LevelParseContext::objectField(const json& spec, const std::string& field, bool required) {
    auto it = spec.find(field);
    if (it == spec.end() || it->is_null()) {
        if (required) fail(field, "missing (name of an object of this level)");
        return nullptr;
    }
    if (!it->is_string()) {
        fail(field, "must be the name of an object");
        return nullptr;
    }
    engine::GameObject* o = object(it->get<std::string>());
    if (!o) fail(field, "names no object \"" + it->get<std::string>() + "\" in this tree");
    return o;
}

// An absent field is an empty list and no fault. Repeated names are kept, and a fault returns the
// objects found before it.
std::vector<engine::GameObject*> LevelParseContext::objectListField(const json& spec, const std::string& field) {
    std::vector<engine::GameObject*> out;
    auto it = spec.find(field);
    if (it == spec.end()) return out;
    if (!it->is_array()) {
        fail(field, "must be a list of object names");
        return out;
    }
    for (auto& e : *it) {
        if (!e.is_string()) {
            fail(field, "must be a list of object names");
            return out;
        }
        engine::GameObject* o = object(e.get<std::string>());
        if (!o) {
            fail(field, "names no object \"" + e.get<std::string>() + "\" in this tree");
            return out;
        }
        out.push_back(o);
    }
    return out;
}

// Unlike objectField, the field is optional unless the caller says otherwise. The returned pointer
// shares ownership of the template.
std::shared_ptr<engine::GameObject> LevelParseContext::templateField(const json& spec, const std::string& field,
                                                                     bool required) {
    auto it = spec.find(field);
    if (it == spec.end() || it->is_null()) {
        if (required) fail(field, "missing (name of a template of this file)");
        return nullptr;
    }
    if (!it->is_string()) {
        fail(field, "must be the name of a template");
        return nullptr;
    }
    auto t = templateNamed(it->get<std::string>());
    if (!t) fail(field, "names no template \"" + it->get<std::string>() + "\"");
    return t;
}

std::string LevelParseContext::textField(const json& spec, const std::string& field, const std::string& fallback) {
    auto it = spec.find(field);
    if (it == spec.end()) return fallback;
    if (!it->is_string()) {
        fail(field, "must be a text");
        return fallback;
    }
    return it->get<std::string>();
}

double LevelParseContext::numberField(const json& spec, const std::string& field, double fallback) {
    auto it = spec.find(field);
    if (it == spec.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        fail(field, "must be a number");
        return fallback;
    }
    return it->get<double>();
}

int LevelParseContext::wholeNumberField(const json& spec, const std::string& field, int fallback, int lo, int hi) {
    const double v = numberField(spec, field, fallback);
    // This is also true for a fault recorded before this call, in which case the fallback is
    // returned unread.
    if (failed()) return fallback;
    // 3.0 passes as whole, 2.5 does not. The range is tested before the cast, so the value fits an
    // int. A fallback outside the range is reported too.
    if (!(v >= lo && v <= hi) || v != std::floor(v)) {
        fail(field, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return fallback;
    }
    return static_cast<int>(v);
}

bool LevelParseContext::boolField(const json& spec, const std::string& field, bool fallback) {
    auto it = spec.find(field);
    if (it == spec.end()) return fallback;
    // Only JSON true and false pass; 0, 1 and "true" are faults.
    if (!it->is_boolean()) {
        fail(field, "must be true or false");
        return fallback;
    }
    return it->get<bool>();
}
