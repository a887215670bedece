/*
 * Edits the field's text and tells the listeners. New text from setText() and insertText() goes
 * through accept(), which filters it and cuts it to the limit. insertText() and deleteBackward()
 * report to the change listeners, submit() to the end-edit listeners.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/core/utf8.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

std::string InputField::accept(const std::string& typed) const {
    std::u32string have = decodeUtf8(text_);
    std::u32string add;
    for (char32_t c : decodeUtf8(typed)) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;  // no line breaks or control codes
        // Text already in the field counts too: with a limit of 5 and 3 characters present, typing
        // "abcd" adds "ab".
        if (characterLimit && have.size() + add.size() >= characterLimit) break;
        add.push_back(c);
    }
    return encodeUtf8(add);
}

void InputField::setText(const std::string& text) {
    // Emptied first because accept() counts text_ against the limit; the old text would otherwise
    // take up the new one's room.
    text_.clear();
    text_ = accept(text);
}

bool InputField::isFocused() const {
    EventSystem* events = EventSystem::current;
    return events && gameObject() && events->currentSelected() == gameObject() && isInteractable();
}

void InputField::insertText(const std::string& typed) {
    if (!isInteractable()) return;
    std::string add = accept(typed);
    if (add.empty()) return;
    text_ += add;
    notify(changed_, text_);
}

void InputField::deleteBackward() {
    if (!isInteractable() || text_.empty()) return;
    std::u32string cps = decodeUtf8(text_);
    // Removes one code point, so a separately encoded accent goes before its letter.
    cps.pop_back();
    text_ = encodeUtf8(cps);
    notify(changed_, text_);
}

void InputField::submit() {
    if (!isInteractable()) return;
    notify(ended_, text_);
    // Checked after the listeners ran, so a selection they moved to another object is kept.
    if (EventSystem* events = EventSystem::current; events && events->currentSelected() == gameObject())
        events->setSelected(nullptr);
}

int InputField::addValueChangedListener(std::function<void(const std::string&)> action) {
    int id = nextId_++;
    changed_.emplace_back(id, std::move(action));
    return id;
}

int InputField::addEndEditListener(std::function<void(const std::string&)> action) {
    // Both lists draw ids from one counter, so removeListener() can search both without removing a
    // stranger.
    int id = nextId_++;
    ended_.emplace_back(id, std::move(action));
    return id;
}

void InputField::removeListener(int id) {
    std::erase_if(changed_, [id](auto& a) { return a.first == id; });
    std::erase_if(ended_, [id](auto& a) { return a.first == id; });
}

void InputField::notify(const Listeners& listeners, const std::string& text) {
    auto copy = listeners;  // a listener may change the lists
    // text may refer to text_, which a listener can change; the copy gives every listener the same
    // string.
    std::string value = text;
    for (auto& [id, fn] : copy)
        if (fn) fn(value);
}

}  // namespace engine::ui
