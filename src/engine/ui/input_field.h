#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/widgets.h"

namespace engine::ui {

// A one-line text the player types into while it is the current selection.
// Typed text is UTF-8; control characters are dropped, and the length limit
// counts characters, not bytes, so a cut never splits a letter.
class InputField : public ComponentOf<InputField, Selectable> {
public:
    std::string placeholder;    // shown, dimmed, while the text is empty
    size_t characterLimit = 0;  // 0: no limit
    float fontSize = 44;
    Color textColor{0.1f, 0.1f, 0.15f, 1};
    Color placeholderColor{0.1f, 0.1f, 0.15f, 0.45f};

    const std::string& text() const { return text_; }
    void setText(const std::string& text);  // as typed, without the change listeners
    bool isFocused() const;

    // Typing, from the frontend, while focused.
    void insertText(const std::string& typed);
    void deleteBackward();
    void submit();

    int addValueChangedListener(std::function<void(const std::string&)> action);
    int addEndEditListener(std::function<void(const std::string&)> action);
    void removeListener(int id);

private:
    using Listeners = std::vector<std::pair<int, std::function<void(const std::string&)>>>;
    static void notify(const Listeners& listeners, const std::string& text);
    std::string accept(const std::string& typed) const;

    std::string text_;
    Listeners changed_;
    Listeners ended_;
    int nextId_ = 1;
};

}  // namespace engine::ui
