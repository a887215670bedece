/*
 * Keeps a text widget showing the translation of its term: awake and setTerm both subscribe
 * through follow and write through refresh, which the listener calls again on each language
 * change.
 */
#include "engine/i18n/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/i18n/localization.h"

namespace engine {

ui::Text* LocalizedText::widget() const {
    if (ui::Text* t = target.get()) return t;
    return gameObject() ? gameObject()->getComponent<ui::Text>() : nullptr;
}

Localization* LocalizedText::translations() const {
    return translations_ ? translations_ : serviceFor<Localization>(*this);
}

void LocalizedText::setTerm(std::string term) {
    term_ = std::move(term);
    follow();
    refresh();
}

void LocalizedText::refresh() {
    const Localization* localization = translations();
    ui::Text* t = widget();
    // An empty term leaves the widget's own text alone.
    if (!localization || !t || term_.empty()) return;
    t->text = localization->translate(term_);
}

void LocalizedText::awake() {
    follow();
    refresh();
}

void LocalizedText::follow() {
    Localization* localization = translations();
    // Both callers may come here repeatedly; this check keeps it to one listener.
    if (subscription_.active() || !localization) return;
    subscription_ = localization->watch([this] { refresh(); });
}

}  // namespace engine
