/*
 * Lets the player pick a language from a list and marks the chosen entry with its own frame
 * picture. An entry's object name is the language, so the name of the pressed object is what gets
 * stored. start frames the stored language; a choice moves the frame, switches the localization,
 * closes the pane and then has the texts renewed.
 */
#include "settings/language_button.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/ui_manager.h"

namespace {
// Goes down by child position, not by name, so reordering the panel's children leads to another
// object or to null.
engine::GameObject* listOf(engine::GameObject* root) {
    engine::GameObject* pane = root ? root->child(0) : nullptr;
    engine::GameObject* holder = pane ? pane->child(1) : nullptr;
    return holder ? holder->child(0) : nullptr;
}
}  // namespace

std::vector<engine::GameObject*> LanguageButton::entries() const {
    std::vector<engine::GameObject*> out;
    engine::GameObject* list = listOf(gameObject());
    if (!list) {
        engine::logWarning("language panel " + (gameObject() ? gameObject()->name() : std::string("?")) +
                           ": no language list at first child / second child / first child");
        return out;
    }
    for (auto& entry : list->children()) out.push_back(entry.get());
    return out;
}

// Every entry with this name gets the picture. A language without an entry changes nothing and
// logs nothing.
void LanguageButton::frameEntries(const std::string& language, const std::string& picture) const {
    for (engine::GameObject* entry : entries()) {
        if (entry->name() != language) continue;
        engine::GameObject* frame = entry->child(0);
        engine::ui::Image* image = frame ? frame->getComponent<engine::ui::Image>() : nullptr;
        if (image) image->sprite = picture;
        else engine::logWarning("language entry " + entry->name() + " has no frame picture on its first child");
    }
}

void LanguageButton::start() { frameEntries(DataManager::languageStatus(), khungChon); }

void LanguageButton::LanguageButtonOnOff() {
    if (objLanguagePane) objLanguagePane->setActive(!objLanguagePane->activeSelf());
}

void LanguageButton::LanguageButtonOnClick() {
    // Only an entry of this list may name the language: anything else selected
    // (or nothing) would store a name that is no language.
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    engine::GameObject* pressed = events ? events->currentSelected() : nullptr;
    bool isEntry = false;
    // Only the entry object itself matches; a selected child of an entry, such as its frame, is
    // refused.
    for (engine::GameObject* entry : entries()) isEntry = isEntry || entry == pressed;
    if (!isEntry) {
        engine::logWarning("language choice ignored: the selected object is not an entry of the language list");
        return;
    }
    // Must come before the new name is stored, since the stored language is what tells which entry
    // wears the chosen frame. Picking the same language again takes the frame off and puts it back
    // below.
    frameEntries(DataManager::languageStatus(), khung1);
    DataManager::setLanguageStatus(pressed->name());
    const std::string language = DataManager::languageStatus();
    if (auto* localization = engine::serviceFor<engine::Localization>(*this))
        localization->setCurrentLanguage(language);
    frameEntries(language, khungChon);
    if (objLanguagePane) objLanguagePane->setActive(false);
    // Comes after the localization has switched, so that the texts are renewed in the new
    // language.
    if (uiManager) uiManager->UpdateTextAndUI();
    if (galleryPopup) galleryPopup();
}

void LanguageButton::remapReferences(const engine::CloneMap& map) {
    map.remap(objLanguagePane);
    map.remap(uiManager);
}
