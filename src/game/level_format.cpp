#include "game/level_format.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/erase/picture_check.h"

using nlohmann::json;

namespace {

bool isInside(const std::filesystem::path& target, const std::filesystem::path& root) {
    auto t = target.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++t)
        if (t == target.end() || *t != *r) return false;
    return t != target.end();
}

// Where a path under the (resolved) root leads, and what it finds there: one
// lstat per part while no part is a link (folders found plain before are not
// looked at again), resolved whole only when one is. Empty when nothing is there.
std::filesystem::path leadsTo(const std::filesystem::path& relative, PictureVerdicts& known,
                              std::filesystem::file_type& found) {
    namespace fs = std::filesystem;
    std::vector<fs::path> parts;
    for (const fs::path& part : relative)
        if (!part.empty() && part != ".") parts.push_back(part);
    std::error_code ec;
    fs::path walk = known.root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        walk /= parts[i];
        const bool folder = i + 1 < parts.size();
        if (folder && known.plainFolders.contains(walk.native())) continue;
        const fs::file_type type = fs::symlink_status(walk, ec).type();
        if (type == fs::file_type::symlink) {
            fs::path target = fs::canonical(known.root / relative, ec);
            found = ec ? fs::file_type::not_found : fs::status(target, ec).type();
            return ec ? fs::path() : target;
        }
        if (ec || type == fs::file_type::not_found) return {};
        if (folder) known.plainFolders.insert(walk.native());
        found = type;
    }
    return walk;
}

}  // namespace

engine::GameObject* LevelParseContext::object(const std::string& name) const {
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
    PictureVerdicts& known = reading_.pictureVerdicts ? *reading_.pictureVerdicts : ownVerdicts_;
    auto verdict = known.byPath.find(path);
    if (verdict == known.byPath.end()) verdict = known.byPath.emplace(path, checkPicture(path, known)).first;
    return verdict->second;
}

engine::Result<void> LevelParseContext::checkPicture(const std::string& path, PictureVerdicts& known) const {
    namespace fs = std::filesystem;
    using engine::Failure;
    if (path.find('\0') != std::string::npos) return Failure{"picture path holds a NUL byte"};
    fs::path p(path);
    if (path.empty() || p.is_absolute() || path.find("..") != std::string::npos)
        return Failure{"picture \"" + path + "\" must be a path inside the data folder"};
    auto ext = p.extension().string();
    if (ext != ".svg" && ext != ".png") return Failure{"picture \"" + path + "\" must be an SVG or PNG file"};
    std::error_code ec;
    if (known.root.empty()) known.root = fs::canonical(dataDir_, ec);
    fs::file_type found = fs::file_type::not_found;
    const fs::path target = known.root.empty() ? fs::path() : leadsTo(p, known, found);
    if (target.empty() || found != fs::file_type::regular) return Failure{"picture \"" + path + "\" does not exist"};
    // A link inside the data folder may point anywhere; only where it leads counts.
    if (!isInside(target, known.root)) return Failure{"picture \"" + path + "\" leads outside the data folder"};
    const engine::PictureCheck check = engine::checkPictureFile(target.string());
    if (!check) return Failure{"picture \"" + path + "\": " + check.error()};
    return {};
}

void LevelParseContext::fail(const std::string& field, const std::string& what) {
    if (!error_.empty()) return;
    error_ = (where.empty() ? "" : where + ".") + field + ": " + what;
}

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
    if (failed()) return fallback;
    if (!(v >= lo && v <= hi) || v != std::floor(v)) {
        fail(field, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return fallback;
    }
    return static_cast<int>(v);
}

bool LevelParseContext::boolField(const json& spec, const std::string& field, bool fallback) {
    auto it = spec.find(field);
    if (it == spec.end()) return fallback;
    if (!it->is_boolean()) {
        fail(field, "must be true or false");
        return fallback;
    }
    return it->get<bool>();
}
