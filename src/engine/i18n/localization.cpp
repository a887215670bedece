#include "engine/i18n/localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

std::string Localization::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read translations file " + path;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error = loadText(ss.str());
    return error.empty() ? error : "translations file " + path + ": " + error;
}

std::string Localization::loadText(const std::string& jsonText) {
    auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "not a JSON object";
    auto langs = doc.find("languages");
    auto terms = doc.find("terms");
    if (langs == doc.end() || !langs->is_array()) return "\"languages\" must be a list of language names";
    if (terms == doc.end() || !terms->is_object()) return "\"terms\" must be an object";
    std::vector<std::string> languages;
    for (auto& l : *langs) {
        if (!l.is_string()) return "\"languages\" must hold texts only";
        languages.push_back(l.get<std::string>());
    }
    std::map<std::string, std::map<std::string, std::string>> table;
    for (auto& [term, row] : terms->items()) {
        if (!row.is_object()) return "term \"" + term + "\" must map languages to texts";
        for (auto& [lang, text] : row.items()) {
            if (!text.is_string()) return "term \"" + term + "\" in " + lang + " must be a text";
            if (std::find(languages.begin(), languages.end(), lang) == languages.end())
                return "term \"" + term + "\" names the unknown language " + lang;
            table[term][lang] = text.get<std::string>();
        }
    }
    for (auto& l : languages)
        if (!hasLanguage(l)) languages_.push_back(l);
    for (auto& [term, row] : table)
        for (auto& [lang, text] : row) terms_[term][lang] = text;
    return "";
}

std::string Localization::loadFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) return "cannot list the translations folder " + dir + ": " + ec.message();
    std::sort(files.begin(), files.end());
    std::string faults;
    for (auto& f : files)
        if (auto err = loadFile(f.string()); !err.empty()) faults += (faults.empty() ? "" : "\n") + err;
    return faults;
}

bool Localization::hasLanguage(const std::string& name) const {
    return std::find(languages_.begin(), languages_.end(), name) != languages_.end();
}

bool Localization::setCurrentLanguage(const std::string& name) {
    if (!hasLanguage(name)) {
        logWarning("language \"" + name + "\" has no translations; keeping " + current_);
        return false;
    }
    current_ = name;
    auto listeners = listeners_;  // a listener may unsubscribe while notified
    for (auto& [id, fn] : listeners) fn();
    return true;
}

std::string Localization::translate(const std::string& term) const {
    auto row = terms_.find(term);
    if (row == terms_.end()) return "";
    auto text = row->second.find(current_);
    return text == row->second.end() ? "" : text->second;
}

int Localization::subscribe(std::function<void()> onChange) {
    int id = nextListener_++;
    listeners_[id] = std::move(onChange);
    return id;
}

void Localization::unsubscribe(int id) { listeners_.erase(id); }

}  // namespace engine
