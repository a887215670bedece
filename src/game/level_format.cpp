#include "game/level_format.h"

#include <filesystem>

using nlohmann::json;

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

bool LevelParseContext::pictureUsable(const std::string& path, std::string& why) const {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_absolute() || path.find("..") != std::string::npos) {
        why = "picture \"" + path + "\" must be a path inside the data folder";
        return false;
    }
    auto ext = p.extension().string();
    if (ext != ".svg" && ext != ".png") {
        why = "picture \"" + path + "\" must be an SVG or PNG file";
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(dataDir_) / p, ec)) {
        why = "picture \"" + path + "\" does not exist";
        return false;
    }
    return true;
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
    if (!it->is_number()) {
        fail(field, "must be a number");
        return fallback;
    }
    return it->get<double>();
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
