/*
 * Builds the game scene in code and leaves it covered by a loading panel. The services come first,
 * then the level manager with its list filled from the catalogue, then the widgets under the
 * canvas. The parts are joined by raw pointers stored in one another's fields, so each has to
 * exist before the line that hands it on: the level manager before the next button, the panel, its
 * text and its slider before the loading component.
 */
#include "app/game_scene.h"

#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/loading_scene.h"
#include "game/progression_buttons.h"
#include "game/time_manager.h"
#include "game/ui_manager.h"
#include "net/net_monobehavior.h"
#include "platform/cc_interface.h"
#include "platform/cc_keep_objects.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

// The position is relative to the parent: LevelText at y 50 under a header at y 840 ends up at 890
// on the canvas. A null parent makes a root object, as for the canvas itself.
GameObject* uiObject(engine::World& world, GameObject* parent, const std::string& name, Vec3 position) {
    GameObject* o = world.createObject(name, parent);
    o->setLayer(ui::kUiLayer);
    o->setLocalPosition(position);
    return o;
}

ui::Text* addText(GameObject* o, const std::string& text, float fontSize, Vec2 size, Color color = {1, 1, 1, 1}) {
    auto* t = o->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->size = size;
    t->color = color;
    return t;
}

// Picture and button share one object and one size, and the rest follows from the height: 150
// gives a corner radius of 45 and a 67.5 caption. The caption gets a child object of its own, left
// out for an empty label. What a press does is up to the caller, through the returned button.
ui::Button* addButton(GameObject* o, Vec2 size, Color color, const std::string& label) {
    auto* img = o->addComponent<ui::Image>();
    img->size = size;
    img->color = color;
    img->cornerRadius = size.y * 0.3f;
    auto* b = o->addComponent<ui::Button>();
    b->size = size;
    b->raycastTarget = false;  // the image already answers the raycast
    if (!label.empty()) {
        GameObject* caption = o->createChild("Label");
        caption->setLayer(ui::kUiLayer);
        addText(caption, label, size.y * 0.45f, size, {1, 1, 1, 1});
    }
    return b;
}

}  // namespace

void assembleGameScene(engine::World& world, const std::vector<LoadedLevel>& catalogue) {
    // Kept across reloads: the progress store's front door. A newcomer made by a reload removes itself.
    world.createObject("DataManager")->addComponent<DataManager>();
    // The facade lives for the whole run; the keeper goes first because a
    // reloaded duplicate facade removes its object while it is being made.
    engine::GameObject* facade = world.createObject("CC_Interface");
    facade->addComponent<CC_KeepObjects>();
    facade->addComponent<CC_Interface>();
    // The transport keeps itself across reloads; a reloaded duplicate removes itself.
    world.createObject("NetMonobehavior")->addComponent<NetMonobehavior>();
    world.createObject("GameManager")->addComponent<GameManager>();
    world.createObject("TimeManager")->addComponent<TimeManager>();
    world.createObject("EventSystem")->addComponent<ui::EventSystem>();

    GameObject* holder = world.createObject("LevelManager");
    holder->setLocalPosition({0, -40, 0});
    auto* levelManager = holder->addComponent<LevelManager>();
    // Entries are copied in catalogue order; an empty catalogue leaves the list empty and the rest
    // of the scene is still built.
    for (const LoadedLevel& l : catalogue) levelManager->level.push_back(l.entry);

    // The level reloader finds this object by the name "Canvas" to hang its fault banner on, so
    // the name has to stay the same in both places.
    GameObject* canvas = uiObject(world, nullptr, "Canvas", {0, 0, 0});
    GameObject* uiRoot = uiObject(world, canvas, "UIManager", {0, 0, 0});
    auto* uiManager = uiRoot->addComponent<UIManager>();
    levelManager->uiManager = uiManager;

    GameObject* header = uiObject(world, uiRoot, "Header", {0, 840, 0});
    auto* headerBg = header->addComponent<ui::Image>();
    headerBg->size = {1080, 240};
    headerBg->color = {0.16f, 0.22f, 0.38f, 1};
    // The backdrop spans y 720 to 960 and so lies behind the restart button at 840; it must not
    // answer presses meant for that button.
    headerBg->raycastTarget = false;
    uiManager->textLevel = addText(uiObject(world, header, "LevelText", {0, 50, 0}), "", 64, {700, 90});
    uiManager->textTitle =
        addText(uiObject(world, header, "TitleText", {0, -45, 0}), "", 48, {1000, 80}, {1, 0.92f, 0.6f, 1});

    GameObject* restart = uiObject(world, uiRoot, "RestartButton", {-430, 840, 0});
    auto* restartComp = restart->addComponent<RestartButton>();
    // The captured component sits on the same object as the button that calls it.
    addButton(restart, {150, 150}, {0.95f, 0.55f, 0.25f, 1}, "R")->addListener([restartComp] { restartComp->Restart(); });

    GameObject* help = uiObject(world, uiRoot, "Help Button", {400, -800, 0});
    addButton(help, {180, 180}, {0.98f, 0.78f, 0.2f, 1}, "?");
    uiManager->helpButton = help;

    GameObject* next = uiObject(world, uiRoot, "NextLevelButton", {0, -780, 0});
    auto* nextComp = next->addComponent<NextLevelButton>();
    nextComp->levelManager = levelManager;
    addButton(next, {460, 160}, {0.25f, 0.75f, 0.4f, 1}, ">>")->addListener([nextComp] { nextComp->OnPress(); });
    // Hidden from the start; the UI manager keeps the object, so it can be shown later.
    next->setActive(false);
    uiManager->NextLevelButton = next;

    // The loading panel covers everything until the first level is in place.
    GameObject* panel = uiObject(world, canvas, "LoadingPanel", {0, 0, 0});
    auto* cover = panel->addComponent<ui::Image>();
    cover->size = {1080, 1920};
    cover->color = {0.1f, 0.12f, 0.2f, 1};
    // Order 100 puts the cover above the widgets built before it, which keep their default order.
    // The logo, text and bar need 101 to show on top of it.
    cover->order = 100;
    GameObject* logo = uiObject(world, panel, "Logo", {0, 300, 0});
    addText(logo, "RUBOUT", 160, {900, 200}, {1, 0.85f, 0.35f, 1})->order = 101;
    GameObject* loadingTextObject = uiObject(world, panel, "LoadingText", {0, -80, 0});
    auto* loadingText = addText(loadingTextObject, "", 56, {800, 80});
    loadingText->order = 101;
    GameObject* bar = uiObject(world, panel, "LoadingBar", {0, -200, 0});
    auto* slider = bar->addComponent<ui::Slider>();
    slider->size = {760, 48};
    slider->order = 101;
    slider->setValue(0);

    // These pointers are set only after the component has been added, so it cannot use them while
    // it is being made.
    auto* loading = world.createObject("LoadingScene")->addComponent<LoadingScene>();
    loading->loadingPopup = panel;
    loading->loadingText = loadingText;
    loading->slider = slider;
}
