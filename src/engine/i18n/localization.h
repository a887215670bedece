#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/notification.h"
#include "engine/core/result.h"

namespace engine {

// Terms and their translations by language name ("English", "Arabic", ...).
// A missing term, or a term without a translation in the current language,
// translates to the empty text. Texts of right-to-left languages, and
// right-to-left words quoted in other languages, are handed out ready for
// display (visual order, digits as written; the renderer joins the letters).
class Localization {
public:
    // Ends a language-change subscription when it goes; safe to outlive the Localization.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { reset(); }
        Subscription(Subscription&& o) noexcept;
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void reset();
        bool active() const { return !owner_.expired(); }

    private:
        friend class Localization;
        Subscription(std::weak_ptr<Notification> owner, Notification::Id id) : owner_(std::move(owner)), id_(id) {}
        std::weak_ptr<Notification> owner_;
        Notification::Id id_ = 0;
    };

    Localization();

    // Reads a table {"languages": [...], "terms": {"TERM": {"English": "...", ...}}}.
    // A refused table names what was wrong and adds nothing.
    // Tables add to what is already loaded; a later table wins for a term it repeats.
    Result<void> loadFile(const std::string& path);
    Result<void> loadText(const std::string& jsonText);
    // Every *.json table of a folder, in file-name order; the good ones load even when
    // others fail, whose faults come back one per line.
    Result<void> loadFolder(const std::string& dir);

    const std::vector<std::string>& languages() const { return languages_; }
    bool hasLanguage(const std::string& name) const;
    static bool isRightToLeft(const std::string& language);
    const std::string& currentLanguage() const { return current_; }
    // Unknown languages are refused with a log line (once per name); the current one stays.
    // Listeners hear of actual changes only.
    bool setCurrentLanguage(const std::string& name);

    std::string translate(const std::string& term) const;
    bool hasTerm(const std::string& term) const { return terms_.count(term) > 0; }
    std::vector<std::string> termNames() const;

    // Called after every language change (texts bound to terms refresh themselves).
    [[nodiscard]] Subscription watch(std::function<void()> onChange);
    Notification::Id subscribe(std::function<void()> onChange);
    void unsubscribe(Notification::Id id);

private:
    // A text as its table wrote it until it is first handed out, then as it is drawn
    // (right-to-left ones prepared): most languages are never shown in a run.
    struct Translation {
        std::string text;
        bool ready = false;
    };
    std::vector<std::string> languages_;
    mutable std::map<std::string, std::map<std::string, Translation>> terms_;
    std::string current_ = "English";
    std::set<std::string> refusedLanguages_;
    std::shared_ptr<Notification> listeners_;
};

}  // namespace engine
