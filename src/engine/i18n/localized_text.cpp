/*
 * Keeps a text widget showing the translation of a term: setTerm and awake both subscribe to
 * language changes first and then write the text once, and the subscription calls the same refresh
 * again.
 */
#include "engine/i18n/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/runtime.h"

namespace engine {

ui::Text* LocalizedText::widget() const {
    if (ui::Text* t = target.get()) return t;
    return gameObject() ? gameObject()->getComponent<ui::Text>() : nullptr;
}

void LocalizedText::setTerm(std::string term) {
    term_ = std::move(term);
    follow();
    refresh();
}

void LocalizedText::refresh() {
    Runtime* rt = Runtime::current();
    ui::Text* t = widget();
    if (!rt || !t || term_.empty()) return;
    t->text = rt->localization.translate(term_);
}

void LocalizedText::awake() {
    follow();
    refresh();
}

void LocalizedText::follow() {
    Runtime* rt = Runtime::current();
    // A live subscription is kept, so awake after setTerm adds no second one.
    if (subscription_.active() || !rt) return;
    subscription_ = rt->localization.watch([this] { refresh(); });
}

}  // namespace engine
