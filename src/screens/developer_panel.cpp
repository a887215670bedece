#include "screens/developer_panel.h"

#include <string>

#include "devtools/cheat_enable_script.h"
#include "devtools/cheat_manager.h"
#include "devtools/enter_level_inputfield.h"
#include "devtools/fps_count.h"
#include "devtools/part_outlines.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "platform/ads_manager.h"
#include "platform/cc_interface.h"
#include "screens/right_to_left_layout.h"
#include "screens/scene_widgets.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {

// Above the screen's own buttons, below the win button and the popups, which
// stay usable while the panel is open.
constexpr int kPanelOrder = 14;

// A developer's label: plain English, the panel is not for players.
ui::Text* label(engine::World& world, GameObject* parent, const std::string& name, Vec3 at, const std::string& text,
                float size, Vec2 box) {
    ui::Text* t = scene::addText(uiObject(world, parent, name, at), text, size, box, palette::ink, kPanelOrder + 1);
    t->align = ui::Text::Align::Left;
    return t;
}

ui::Toggle* toggle(engine::World& world, GameObject* parent, const std::string& name, Vec3 at,
                   const std::string& text) {
    GameObject* o = uiObject(world, parent, name, at);
    scene::addImage(o, "", {76, 76}, {0.93f, 0.91f, 0.97f, 1}, kPanelOrder + 1)->cornerRadius = 14;
    auto* t = o->addComponent<ui::Toggle>();
    t->size = {76, 76};
    t->order = kPanelOrder + 1;
    GameObject* mark = uiObject(world, o, "Checkmark", {0, 0, 0});
    scene::addImage(mark, art("tick.svg"), {64, 64}, palette::white, kPanelOrder + 2);
    mark->setActive(false);
    t->checkmark = mark;
    label(world, o, "Label", {170, 0, 0}, text, 38, {240, 60});
    return t;
}

// The gesture on the header: both controls look like what they are, so a player has no reason to press them.
void buildGesture(engine::World& world, GameObject* screen, GameObject* panel) {
    auto* gesture = world.createObject("CheatEnableScript")->addComponent<CheatEnableScript>();
    engine::Ref<CheatEnableScript> ref(gesture);
    engine::Ref<GameObject> panelRef(panel);
    auto pressable = [](GameObject* o, std::function<void()> action) {
        if (!o) return;
        auto* picture = o->getComponent<ui::Image>();
        if (!picture) return;
        picture->raycastTarget = true;
        auto* b = o->addComponent<ui::Button>();
        b->size = picture->size;
        b->order = picture->order;
        b->raycastTarget = false;
        b->addListener(std::move(action));
    };
    // The confirmation lies over the gift bar's track (the gift at its end opens the gift progress
    // panel). It is the screen's own, not the bar's: the bar goes once every gift is earned. It
    // mirrors with the bar, or in a right-to-left language it would cover the gift.
    GameObject* progress = screen->findChild("GiftProgress");
    GameObject* track =
        progress ? uiObject(world, screen, "CheatConfirm", progress->localPosition() + engine::Vec3{-10, 0, 0})
                 : nullptr;
    if (track) scene::addImage(scene::mirroredForRightToLeft(track), "", {480, 60}, {1, 1, 1, 0}, 1);
    pressable(track, [ref] {
        if (ref) ref->CheatConfirm();
    });
    pressable(screen->findChild("LevelLabel"), [ref, panelRef] {
        if (ref) ref->enableCheat(panelRef.get());
    });
}

}  // namespace

void buildDeveloperPanel(engine::World& world, GameObject* screen, AdsManager* ads) {
    GameObject* panel = uiObject(world, screen, "CheatPanel", {0, -610, 0});
    scene::addImage(panel, art("panel.svg"), {1020, 250}, {1, 1, 1, 0.96f}, kPanelOrder, true);
    label(world, panel, "Title", {-380, 66, 0}, "DEV", 40, {200, 60})->color = palette::grape;

    // The level jump: a number, then Go.
    GameObject* fieldObject = uiObject(world, panel, "EnterLevel", {-200, 60, 0});
    scene::addImage(fieldObject, "", {240, 84}, {0.93f, 0.91f, 0.97f, 1}, kPanelOrder + 1)->cornerRadius = 16;
    auto* field = fieldObject->addComponent<ui::InputField>();
    field->size = {240, 84};
    field->order = kPanelOrder + 2;
    field->placeholder = "level";
    field->characterLimit = 12;
    field->fontSize = 40;
    auto* jump = fieldObject->addComponent<EnterLevelInputfield>();
    engine::Ref<EnterLevelInputfield> jumpRef(jump);
    field->addEndEditListener([jumpRef](const std::string&) {
        if (jumpRef) jumpRef->LoadLevel();
    });
    scene::pillButton(world, panel, "GoButton", {0, 60, 0}, {130, 84}, palette::mint, "OK", kPanelOrder + 1, [jumpRef] {
        if (jumpRef) jumpRef->LoadLevel();
    });
    // Asks the store for review info, so that the next fifth star runs the in-app review.
    GameObject* review = uiObject(world, panel, "ReviewInfoButton", {200, 60, 0});
    scene::addButton(review, art("pill.svg"), {220, 84}, palette::sun, kPanelOrder + 1, [] {
        if (CC_Interface::current) CC_Interface::current->InitReviewAndroid();
    });
    scene::addText(uiObject(world, review, "Text", {0, 3, 0}), "review", 36, {190, 60}, palette::white,
                   kPanelOrder + 2);

    ui::Toggle* noAds = toggle(world, panel, "NoAdsToggle", {-420, -56, 0}, "no videos");
    ui::Toggle* debug = toggle(world, panel, "IngameDebugToggle", {-60, -56, 0}, "debug");

    GameObject* fpsObject = uiObject(world, panel, "FPS", {360, -56, 0});
    auto* fps = fpsObject->addComponent<FPScount>();
    fps->fpsText = label(world, fpsObject, "Text", {0, 0, 0}, "", 40, {160, 60});
    scene::addText(uiObject(world, fpsObject, "Unit", {110, 0, 0}), "fps", 30, {80, 50}, palette::grape,
                   kPanelOrder + 1);
    fpsObject->setActive(false);

    GameObject* outlines = uiObject(world, screen->parent(), "PartOutlines", {0, 0, 0});
    outlines->addComponent<PartOutlines>();
    outlines->setActive(false);
    engine::Ref<GameObject> fpsRef(fpsObject), outlinesRef(outlines);
    debug->addListener([fpsRef, outlinesRef](bool on) {
        if (fpsRef) fpsRef->setActive(on);
        if (outlinesRef) outlinesRef->setActive(on);
    });

    // Wakes once its fields are set: it shows or hides the panel and turns the switches off then.
    GameObject* managerObject = world.createObject("CheatManager");
    managerObject->setActive(false);
    auto* cheats = managerObject->addComponent<CheatManager>();
    cheats->cheatPanel = panel;
    cheats->noAdsToggle = noAds;
    cheats->ingameDebugToggle = debug;
    managerObject->setActive(true);
    engine::Ref<CheatManager> cheatsRef(cheats);
    scene::roundButton(world, panel, "CloseButton", {470, 86, 0}, 76, palette::coral, "close.svg", kPanelOrder + 2,
                       [cheatsRef, panelRef = engine::Ref<GameObject>(panel)] {
                           if (cheatsRef) cheatsRef->CloseCheatPanel();
                           if (panelRef) panelRef->setActive(false);
                       });
    if (ads) ads->noAdsToggle = noAds;

    buildGesture(world, screen, panel);
}
