#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/i18n/localization.h"
#include "engine/ui/widgets.h"

namespace engine {

// Binds a text widget to a term: setting the term writes its translation at
// once, and every later change of the current language writes it again.
// Whatever else writes the widget in between is kept until the next change.
class LocalizedText : public ComponentOf<LocalizedText> {
public:
    // The widget written; when unset, the text widget on the same object.
    Ref<ui::Text> target;

    LocalizedText() = default;
    LocalizedText(const LocalizedText& other)
        : ComponentOf(other), target(other.target), term_(other.term_), translations_(other.translations_) {}

    // The translations written from; unset, those of its world. Only a binding used
    // outside any scene (a template) needs them given.
    void useTranslations(Localization& translations) { translations_ = &translations; }
    const std::string& term() const { return term_; }
    void setTerm(std::string term);
    // Writes the translation of the term into the widget now.
    void refresh();

    void awake() override;
    void onDestroy() override { subscription_.reset(); }
    void remapReferences(const CloneMap& map) override { map.remap(target); }

private:
    ui::Text* widget() const;
    Localization* translations() const;
    void follow();

    std::string term_;
    Localization* translations_ = nullptr;
    Localization::Subscription subscription_;
};

}  // namespace engine
