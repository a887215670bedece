#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Terms and their translations by language name ("English", "Arabic", ...).
// A missing term, or a term without a translation in the current language,
// translates to the empty text.
class Localization {
public:
    // Reads a table {"languages": [...], "terms": {"TERM": {"English": "...", ...}}}.
    // Returns an error text naming what was wrong, or "" on success.
    // Tables add to what is already loaded; a later table wins for a term it repeats.
    std::string loadFile(const std::string& path);
    std::string loadText(const std::string& jsonText);
    // Every *.json table of a folder, in file-name order; returns the faults, one per line.
    std::string loadFolder(const std::string& dir);

    const std::vector<std::string>& languages() const { return languages_; }
    bool hasLanguage(const std::string& name) const;
    const std::string& currentLanguage() const { return current_; }
    // Unknown languages are refused with a log line; the current one stays.
    bool setCurrentLanguage(const std::string& name);

    std::string translate(const std::string& term) const;
    bool hasTerm(const std::string& term) const { return terms_.count(term) > 0; }

    // Called after every language change (texts bound to terms refresh themselves).
    int subscribe(std::function<void()> onChange);
    void unsubscribe(int id);

private:
    std::vector<std::string> languages_;
    std::map<std::string, std::map<std::string, std::string>> terms_;
    std::string current_ = "English";
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
