/*
 * Builds the language chooser as a tree of objects and returns its controller with the pane still
 * hidden. The controller sits on the root, outside the pane, and receives the pane, the screen and
 * the two frame pictures after the tree stands. The entries come from one table, and their presses
 * all reach the same controller method without an argument.
 */
#include "screens/language_panel.h"

#include <string>

#include "game/ui_manager.h"
#include "screens/right_to_left_layout.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"
#include "settings/language_button.h"

using engine::GameObject;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {
// Base of the panel's layers: backdrop 70, card 71, frames and title 72, badges, names and the
// close disc 73, badge codes and the cross 74.
constexpr int kLanguagePanelOrder = 70;

struct Language {
    const char* name;  // as the translations name it; the entry's object carries it
    const char* code;
    const char* caption;  // term of the language's own name
    engine::Color badge;
};
const Language kLanguages[] = {
    {"English", "EN", "LANG_ENGLISH", palette::sky},
    {"Vietnamese", "VI", "LANG_VIETNAMESE", palette::coral},
    {"Arabic", "AR", "LANG_ARABIC", palette::mint},
    {"French", "FR", "LANG_FRENCH", palette::grape},
};
}  // namespace

LanguageButton* buildLanguagePanel(engine::World& world, GameObject* parent, UIManager& screen) {
    // Component object → pane → (card, scroll → list → entries): the layout the panel reads.
    GameObject* root = uiObject(world, parent, "LanguagePanel", {0, 0, 0});
    GameObject* pane = uiObject(world, root, "Pane", {0, 0, 0});
    scene::addImage(pane, "", {1080, 1920}, palette::dim, kLanguagePanelOrder, true)->fillsWindow = true;

    GameObject* card = uiObject(world, pane, "Card", {0, 0, 0});
    scene::addImage(card, art("panel.svg"), {760, 1000}, palette::white, kLanguagePanelOrder + 1, true);
    // Only the card grows in. The backdrop is its parent and Scroll its sibling, so neither the
    // dimming nor the entries are scaled.
    card->addComponent<PopIn>()->duration = 0.25f;
    scene::caption(world, card, "Title", {0, 410, 0}, "LANGUAGE", 60, {560, 90}, palette::ink, kLanguagePanelOrder + 2);

    GameObject* scroll = uiObject(world, pane, "Scroll", {0, -40, 0});
    GameObject* list = uiObject(world, scroll, "List", {0, 0, 0});
    // Added before the loop because the entries' actions capture this pointer.
    auto* panel = root->addComponent<LanguageButton>();
    // Entries stand at 240, 70, -100 and -270: the step of 170 leaves 26 between frames 144 high.
    // A fifth language would land at -440.
    float y = 240;
    for (const Language& l : kLanguages) {
        GameObject* entry = uiObject(world, list, l.name, {0, y, 0});
        y -= 170;
        // The frame comes first: the panel swaps its picture to mark the chosen entry.
        // Turned round in a right-to-left language, so its tick stays clear of the badge.
        GameObject* frame = scene::mirroredForRightToLeft(uiObject(world, entry, "Frame", {0, 0, 0}), true);
        scene::addImage(frame, art("frame.svg"), {600, 144}, palette::white, kLanguagePanelOrder + 2);
        // Alpha 0 hides this picture; it is there to take the press over the whole frame.
        scene::addButton(entry, "", {600, 144}, {1, 1, 1, 0}, kLanguagePanelOrder + 2,
                         [panel] { panel->LanguageButtonOnClick(); });
        // Mirrored without flip: the badge moves from -210 to 210, but its letters still read
        // normally.
        GameObject* badge = scene::mirroredForRightToLeft(uiObject(world, entry, "Badge", {-210, 0, 0}));
        scene::addImage(badge, art("disc.svg"), {100, 100}, l.badge, kLanguagePanelOrder + 3);
        scene::addText(uiObject(world, badge, "Code", {0, 3, 0}), l.code, 38, {80, 60}, palette::white,
                       kLanguagePanelOrder + 4);
        scene::mirroredForRightToLeft(scene::caption(world, entry, "Name", {60, 2, 0}, l.caption, 50, {400, 80},
                                                     palette::ink, kLanguagePanelOrder + 3)
                                          ->gameObject());
    }
    // The close action tests this reference first, so a press does nothing once the panel is gone.
    engine::Ref<LanguageButton> self(panel);
    scene::mirroredForRightToLeft(scene::roundButton(world, card, "CloseButton", {340, 460, 0}, 96, palette::coral,
                                                     "close.svg", kLanguagePanelOrder + 3,
                                                     [self] {
                                                         if (self) self->LanguageButtonOnOff();
                                                     })
                                      ->gameObject());

    panel->objLanguagePane = pane;
    panel->uiManager = &screen;
    // The same picture the frames were built with; khungChon is the one for the chosen entry.
    panel->khung1 = art("frame.svg");
    panel->khungChon = art("frame_chosen.svg");
    // Only the pane is switched off, so the root and the controller on it stay active.
    pane->setActive(false);
    return panel;
}
