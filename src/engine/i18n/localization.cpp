/*
 * Merges translation tables into one term table, answers look-ups in the current language and
 * tells listeners when that language changes. loadFolder goes through loadFile, and that through
 * loadText, which checks a whole table before merging it. translate prepares a text for display on
 * its first look-up and stores it back, so a const call writes the shared table. Subscriptions
 * hold the listener list weakly, so one that outlives the list has nothing to undo.
 */
#include "engine/i18n/localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/i18n/bidi.h"

namespace engine {

// The source is left without an owner, so its destructor removes no listener and only one object
// ever ends the subscription.
Localization::Subscription::Subscription(Subscription&& o) noexcept
    : owner_(std::exchange(o.owner_, {})), id_(std::exchange(o.id_, 0)) {}

Localization::Subscription& Localization::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        // The listener already held goes first; overwriting its id would leave it registered with
        // no handle to remove it.
        reset();
        owner_ = std::exchange(o.owner_, {});
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

// With owner_ emptied, a second call, such as the destructor's after an explicit reset, finds
// nothing to lock and does nothing.
void Localization::Subscription::reset() {
    if (auto listeners = owner_.lock()) listeners->unsubscribe(id_);
    owner_.reset();
}

Localization::Localization() : listeners_(std::make_shared<Notification>()) {}

bool Localization::isRightToLeft(const std::string& language) {
    return language == "Arabic" || language == "Hebrew" || language == "Persian" || language == "Urdu";
}

Result<void> Localization::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"cannot read translations file " + path};
    std::stringstream ss;
    ss << in.rdbuf();
    if (Result<void> loaded = loadText(ss.str()); !loaded)
        return Failure{"translations file " + path + ": " + loaded.error()};
    return {};
}

Result<void> Localization::loadText(const std::string& jsonText) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value.
    auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failure{"not a JSON object"};
    auto langs = doc.find("languages");
    auto terms = doc.find("terms");
    if (langs == doc.end() || !langs->is_array()) return Failure{"\"languages\" must be a list of language names"};
    if (terms == doc.end() || !terms->is_object()) return Failure{"\"terms\" must be an object"};
    std::vector<std::string> languages;
    for (auto& l : *langs) {
        if (!l.is_string()) return Failure{"\"languages\" must hold texts only"};
        languages.push_back(l.get<std::string>());
    }
    // Built aside, so a fault in the last term still leaves languages_ and terms_ as they were.
    std::map<std::string, std::map<std::string, Translation>> table;
    for (auto& [term, row] : terms->items()) {
        if (!row.is_object()) return Failure{"term \"" + term + "\" must map languages to texts"};
        for (auto& [lang, text] : row.items()) {
            if (!text.is_string()) return Failure{"term \"" + term + "\" in " + lang + " must be a text"};
            // The name must be in this table's own list; having come with an earlier table does
            // not count.
            if (std::find(languages.begin(), languages.end(), lang) == languages.end())
                return Failure{"term \"" + term + "\" names the unknown language " + lang};
            table[term][lang] = Translation{text.get_ref<const std::string&>()};
        }
    }
    for (auto& l : languages)
        if (!hasLanguage(l)) languages_.push_back(l);
    // The table is thrown away: its texts move rather than copy (the first file takes it whole).
    if (terms_.empty()) {
        terms_ = std::move(table);
        return {};
    }
    // Replaces the whole Translation, its ready flag included, so the new text is prepared afresh;
    // the term's other languages stay.
    for (auto& [term, row] : table)
        for (auto& [lang, text] : row) terms_[term][lang] = std::move(text);
    return {};
}

Result<void> Localization::loadFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) return Failure{"cannot list the translations folder " + dir + ": " + ec.message()};
    // Directory order is unspecified and the later table wins: when a.json and b.json both give a
    // term, b.json's text stands.
    std::sort(files.begin(), files.end());
    std::string faults;
    for (auto& f : files)
        if (Result<void> loaded = loadFile(f.string()); !loaded)
            faults += (faults.empty() ? "" : "\n") + loaded.error();
    if (!faults.empty()) return Failure{faults};
    return {};
}

bool Localization::hasLanguage(const std::string& name) const {
    return std::find(languages_.begin(), languages_.end(), name) != languages_.end();
}

bool Localization::setCurrentLanguage(const std::string& name) {
    if (!hasLanguage(name)) {
        // Asked again at every level load: one line per name is enough.
        if (refusedLanguages_.insert(name).second)
            logWarning("language \"" + name + "\" has no translations; keeping " + current_);
        return false;
    }
    // Asking for the language in force changes nothing: texts composed on top of
    // their translation (a label with its number) keep what was composed.
    if (name == current_) return true;
    // Must come before raise: listeners that call translate are answered by current_.
    current_ = name;
    // Held here: a listener may drop the Localization's last owner while notified.
    const std::shared_ptr<Notification> listeners = listeners_;
    listeners->raise();
    return true;
}

std::string Localization::translate(const std::string& term) const {
    auto row = terms_.find(term);
    if (row == terms_.end()) return "";
    auto text = row->second.find(current_);
    if (text == row->second.end()) return "";
    Translation& t = text->second;
    if (!t.ready) {
        // Runs once per text, since reordering one already in visual order would turn it again. An
        // English text quoting a Hebrew word goes in with rtl false, so only the word turns; an
        // English text without such letters is just marked ready, which spares later scans.
        const bool rtl = isRightToLeft(current_);
        if (rtl || hasRightToLeftLetters(t.text)) t.text = prepareRightToLeft(t.text, rtl);
        t.ready = true;
    }
    return t.text;
}

std::vector<std::string> Localization::termNames() const {
    std::vector<std::string> names;
    names.reserve(terms_.size());
    for (auto& [term, row] : terms_) names.push_back(term);
    return names;
}

// Wraps the id so that the listener ends with the returned object; a bare subscribe leaves the
// caller to pass the id to unsubscribe.
Localization::Subscription Localization::watch(std::function<void()> onChange) {
    return Subscription(listeners_, subscribe(std::move(onChange)));
}

Notification::Id Localization::subscribe(std::function<void()> onChange) {
    return listeners_->subscribe(std::move(onChange));
}

void Localization::unsubscribe(Notification::Id id) { listeners_->unsubscribe(id); }

}  // namespace engine
