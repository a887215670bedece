#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class UIManager;

// The language panel. Expected layout under this component's object: first
// child → its second child → its first child is the list, and every child of
// the list is one entry, a pressable object named exactly as its language,
// whose first child carries the frame picture.
class LanguageButton : public engine::ComponentOf<LanguageButton> {
public:
    engine::Ref<engine::GameObject> objLanguagePane;
    engine::Ref<UIManager> uiManager;
    // The gallery screen's DisplayGift (renews its captions); skipped while the game has no gallery.
    std::function<void()> galleryPopup;
    std::string khung1;     // frame of an entry that is not chosen
    std::string khungChon;  // frame of the chosen entry

    // The language button: shows the panel if hidden, hides it if shown.
    void LanguageButtonOnOff();
    // Every entry: the currently selected entry becomes the language.
    void LanguageButtonOnClick();

    void start() override;
    void remapReferences(const engine::CloneMap& map) override;

    // The entries of the list; empty (with a log line) when the layout is not as expected.
    std::vector<engine::GameObject*> entries() const;

private:
    void frameEntries(const std::string& language, const std::string& picture) const;
};
