/*
 * Builds a full-window dimmed pane with a card on it: a title, a close button and a column of link
 * buttons. The pane is returned hidden, and the close button only deactivates it, so the same
 * objects serve each opening. A link press goes through throughFacade to the CC_Interface current
 * at that moment.
 */
#include "screens/settings_panel.h"

#include <functional>

#include "platform/cc_interface.h"
#include "screens/right_to_left_layout.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"

using engine::GameObject;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {
// Over the settings row, under the language panel and the popups of a win.
constexpr int kSettingsPanelOrder = 36;

// The facade is looked up at the press: it outlives reloads, this panel does not.
std::function<void()> throughFacade(void (CC_Interface::*action)()) {
    // Captures only the member pointer, so the button keeps no tie to a particular facade. With no
    // current facade, a press does nothing.
    return [action] {
        if (CC_Interface* facade = CC_Interface::current) (facade->*action)();
    };
}
}  // namespace

GameObject* buildSettingsPanel(engine::World& world, GameObject* parent) {
    GameObject* pane = uiObject(world, parent, "SettingsPanel", {0, 0, 0});
    scene::addImage(pane, "", {1080, 1920}, palette::dim, kSettingsPanelOrder, true)->fillsWindow = true;
    GameObject* card = uiObject(world, pane, "Card", {0, 0, 0});
    scene::addImage(card, art("panel.svg"), {760, 760}, palette::white, kSettingsPanelOrder + 1, true);
    // The effect sits on the card, not on the pane, so the dimming is there at once while the card
    // grows.
    card->addComponent<PopIn>()->duration = 0.25f;
    scene::caption(world, card, "Title", {0, 280, 0}, "SETTINGS", 60, {520, 90}, palette::ink, kSettingsPanelOrder + 2);
    scene::mirroredForRightToLeft(scene::roundButton(world, card, "CloseButton", {320, 320, 0}, 84, palette::coral,
                                                     "close.svg", kSettingsPanelOrder + 3,
                                                     scene::setsActive(pane, false))
                                      ->gameObject());

    struct Entry {
        const char* name;
        const char* term;
        engine::Color colour;
        void (CC_Interface::*action)();
    };
    const Entry entries[] = {
        {"MoreGamesButton", "MORE_GAMES", palette::sky, &CC_Interface::OpenMoreGame},
        {"CommunityButton", "COMMUNITY", palette::grape, &CC_Interface::JoinGroup},
        {"UpdateButton", "CHECK_UPDATE", palette::mint, &CC_Interface::OpenUpdate},
    };
    // Rows step down by 170 and sit at 120, -50 and -220. Each is 128 high, which leaves 42
    // between neighbours; a further row would sit at -390, below the card's lower edge at -380.
    float y = 120;
    for (const Entry& e : entries) {
        scene::pillButton(world, card, e.name, {0, y, 0}, {600, 128}, e.colour, e.term, kSettingsPanelOrder + 2,
                          throughFacade(e.action));
        y -= 170;
    }
    pane->setActive(false);
    return pane;
}
