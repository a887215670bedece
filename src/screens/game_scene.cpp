#include "screens/game_scene.h"

#include "engine/i18n/localized_text.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "gallery/gallery_popup.h"
#include "game/data_manager.h"
#include "game/game_manager.h"
#include "game/help_button.h"
#include "game/level_manager.h"
#include "game/loading_scene.h"
#include "game/progression_buttons.h"
#include "game/screen_note.h"
#include "game/tick_container.h"
#include "game/time_manager.h"
#include "game/tutorial_hand.h"
#include "game/ui_manager.h"
#include "net/firebase_analytics.h"
#include "net/net_monobehavior.h"
#include "platform/ads_manager.h"
#include "platform/cc_ads.h"
#include "platform/cc_interface.h"
#include "platform/cc_keep_objects.h"
#include "platform/cc_push.h"
#include "screens/all_levels_done.h"
#include "screens/clear_of_panel.h"
#include "screens/developer_panel.h"
#include "screens/end_of_level_popups.h"
#include "screens/gallery_screen.h"
#include "screens/hint_button_look.h"
#include "screens/language_panel.h"
#include "screens/review_sheet_screen.h"
#include "screens/right_to_left_layout.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"
#include "screens/screen_fit.h"
#include "screens/settings_panel.h"
#include "screens/sound_setup.h"
#include "screens/video_notice.h"
#include "settings/language_button.h"
#include "settings/vibration_manager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {

// Draw orders of the screen's layers, bottom to top.
constexpr int kHudOrder = 0;
constexpr int kWinOrder = 20;
constexpr int kLoadingOrder = 100;

void buildHeader(engine::World& world, GameObject* screen, UIManager& ui) {
    GameObject* pill = uiObject(world, screen, "LevelLabel", {0, 866, 0});
    scene::addImage(pill, art("pill.svg"), {400, 96}, palette::white, kHudOrder);
    ui.textLevel =
        scene::addText(uiObject(world, pill, "Text", {0, 3, 0}), "", 58, {340, 84}, palette::ink, kHudOrder + 1);
    ui.textLevelLocalizeComp = ui.textLevel->gameObject()->addComponent<engine::LocalizedText>();
    // A long title goes on two even lines, shrunk as far as it must be to keep a little air
    // between it and the level label above it and the gift bar below it.
    ui.textTitle =
        scene::addText(uiObject(world, screen, "TitleText", {0, 740, 0}), "", 54, {860, 128}, palette::ink, kHudOrder);
    ui.textTitle->wrap = true;
    ui.textTitleLocalizeComp = ui.textTitle->gameObject()->addComponent<engine::LocalizedText>();

    // Progress towards the next gift, with the gift it leads to at its end.
    GameObject* bar = uiObject(world, screen, "GiftProgress", {-40, 612, 0});
    auto* slider = bar->addComponent<ui::Slider>();
    slider->size = {520, 34};
    slider->minValue = 0;
    slider->maxValue = 5;
    slider->background = {0.87f, 0.83f, 0.93f, 1};
    slider->fill = palette::grape;
    slider->order = kHudOrder;
    slider->raycastTarget = false;
    scene::addImage(uiObject(world, bar, "Gift", {290, 6, 0}), art("gift.svg"), {92, 92}, palette::white,
                    kHudOrder + 1);
    ui.giftProgessSlider = slider;
    scene::mirroredForRightToLeft(bar, true);  // fills from the right, the gift at its left end
}

void buildControls(engine::World& world, GameObject* screen, UIManager& ui, GameObject* gallery,
                   const std::string& soundsFolder) {
    ui::Button* restartButton = scene::roundButton(world, screen, "RestartButton", {-430, 850, 0}, 128, palette::orange,
                                                   "restart.svg", kHudOrder, nullptr);
    scene::mirroredForRightToLeft(restartButton->gameObject());
    auto* restart = restartButton->gameObject()->addComponent<RestartButton>();
    restartButton->addListener([restart] { restart->Restart(); });
    LanguageButton* languages = buildLanguagePanel(world, screen, ui);
    scene::mirroredForRightToLeft(scene::roundButton(world, screen, "Language Button", {430, 850, 0}, 128, palette::sky,
                                                     "globe.svg", kHudOrder,
                                                     [languages] { languages->LanguageButtonOnOff(); })
                                      ->gameObject());

    // The settings row along the bottom.
    buildSound(world, screen, ui, kHudOrder, soundsFolder);
    ui::Button* vibrate = scene::roundButton(world, screen, "VibrationButton", {-140, -836, 0}, 112, palette::coral,
                                             "vibrate_on.svg", kHudOrder, nullptr);
    auto* vibration = vibrate->gameObject()->addComponent<VibrationManager>();
    vibration->vibrateButton = vibrate->gameObject()->findChild("Icon");
    vibration->vibrateOn = art("vibrate_on.svg");
    vibration->vibrateOff = art("vibrate_off.svg");
    vibrate->addListener([vibration] { vibration->VibrateOnOff(); });

    GameObject* settingsPanel = buildSettingsPanel(world, screen);
    scene::roundButton(world, screen, "SettingsButton", {5, -836, 0}, 112, palette::orange, "gear.svg", kHudOrder,
                       scene::setsActive(settingsPanel, true));

    ui::Button* galleryButton = scene::roundButton(world, screen, "GalleryButton", {150, -836, 0}, 128, palette::mint,
                                                   "gallery.svg", kHudOrder, scene::setsActive(gallery, true));
    attachGalleryBadge(world, galleryButton->gameObject());
    if (auto* tiles = gallery->getComponent<GalleryPopup>())
        languages->galleryPopup = [ref = engine::Ref<GalleryPopup>(tiles)] {
            if (ref) ref->DisplayGift();
        };

    // The hint button; its first child is the tutorial hand, which points at it.
    GameObject* help = uiObject(world, screen, "Help Button", {380, -810, 0});
    GameObject* hand = uiObject(world, help, "Tutorial Hand", {-40, 190, 0});
    scene::addImage(hand, art("hand.svg"), {170, 190}, palette::white, kHudOrder + 3);
    hand->setLocalEulerAngles({0, 0, 160});
    hand->addComponent<Bob>()->direction = {0.34f, -0.94f};
    hand->addComponent<SwipingHand>();
    hand->setActive(false);
    scene::addButton(help, art("disc.svg"), {188, 188}, palette::sun, kHudOrder, [] {
        if (AdsManager::instance) AdsManager::instance->ShowLongAds();
    });
    auto* bulb = scene::addImage(uiObject(world, help, "Icon", {0, 6, 0}), art("bulb.svg"), {112, 112}, palette::white,
                                 kHudOrder + 1);
    help->addComponent<HintButtonLook>()->images = {help->getComponent<ui::Image>(), bulb};
    ui.helpButton = help;

    // The settings row reads from the right in a right-to-left language, the hint at its left end.
    for (const char* name :
         {"SoundButton", "MusicButton", "VibrationButton", "SettingsButton", "GalleryButton", "Help Button"})
        scene::mirroredForRightToLeft(screen->findChild(name));
}

void buildWinEffects(engine::World& world, GameObject* screen, UIManager& ui, LevelManager& levels) {
    const Color colours[] = {palette::coral, palette::sun,   palette::mint,
                             palette::sky,   palette::grape, palette::orange};
    // Wins take turns among three celebrations.
    GameObject* celebration = uiObject(world, screen, "Celebration", {0, 0, 0});
    GameObject* confetti = uiObject(world, celebration, "Confetti", {0, 0, 0});
    for (int i = 0; i < 60; ++i) {
        GameObject* piece = uiObject(world, confetti, "Piece", {0, 0, 0});
        Vec2 size = i % 3 == 0 ? Vec2{22, 22} : Vec2{16, 34};
        scene::addImage(piece, art(i % 3 == 0 ? "confetti_dot.svg" : "confetti.svg"), size, colours[i % 6],
                        kWinOrder + 1);
    }
    confetti->addComponent<ConfettiBurst>();

    GameObject* stars = uiObject(world, celebration, "StarBurst", {0, 120, 0});
    for (int i = 0; i < 18; ++i)
        scene::addImage(uiObject(world, stars, "Star", {0, 0, 0}), art("star.svg"), {64, 64},
                        i % 2 ? palette::sun : palette::white, kWinOrder + 1);
    auto* starBurst = stars->addComponent<RadialBurst>();
    starBurst->distance = 560;
    starBurst->duration = 1.3f;
    starBurst->spin = 360;

    GameObject* fireworks = uiObject(world, celebration, "Fireworks", {0, 0, 0});
    const Vec3 shells[] = {{-260, 330, 0}, {260, 450, 0}, {0, -60, 0}};
    for (int k = 0; k < 3; ++k) {
        GameObject* shell = uiObject(world, fireworks, "Shell", shells[k]);
        for (int i = 0; i < 14; ++i)
            scene::addImage(uiObject(world, shell, "Spark", {0, 0, 0}), art("confetti_dot.svg"), {26, 26},
                            colours[(k * 2 + i % 2) % 6], kWinOrder + 1);
        auto* burst = shell->addComponent<RadialBurst>();
        burst->delay = 0.35f * static_cast<float>(k);
        burst->distance = 230;
        burst->duration = 0.9f;
    }
    celebration->addComponent<CelebrationChoice>();
    celebration->setActive(false);
    ui.confettiParicle = celebration;

    // In the gap between the picture and the gift bar, so it hides nothing of the answer.
    GameObject* tick = uiObject(world, screen, "Tick", {0, 530, 0});
    scene::addImage(tick, art("tick.svg"), {140, 140}, palette::white, kWinOrder);
    tick->addComponent<PopIn>()->duration = 0.35f;
    tick->setActive(false);
    ui.tickIcon = tick;

    GameObject* next = uiObject(world, screen, "NextLevelButton", {0, -640, 0});
    auto* nextComp = next->addComponent<NextLevelButton>();
    nextComp->levelManager = &levels;
    engine::Ref<UIManager> screenRef(&ui);
    engine::Ref<NextLevelButton> nextRef(nextComp);
    engine::Ref<AllLevelsDone> done(buildAllLevelsDone(world, screen, [nextRef] {
        if (nextRef) nextRef->OnPress();
    }));
    scene::addButton(next, art("pill.svg"), {470, 150}, palette::mint, kWinOrder, [screenRef, nextComp, done] {
        if (screenRef) screenRef->HideWinUI();
        // After the catalogue's last level the player first sees how far the gallery came.
        if (done && AllLevelsDone::CatalogueJustFinished()) return done->Show();
        nextComp->OnPress();
    });
    scene::mirroredForRightToLeft(
        scene::caption(world, next, "Caption", {-30, 6, 0}, "NEXT", 64, {300, 110}, palette::white, kWinOrder + 1)
            ->gameObject());
    // The arrow points the way the reader goes on: left in a right-to-left language.
    GameObject* arrow = scene::mirroredForRightToLeft(uiObject(world, next, "Arrow", {160, 4, 0}), true);
    scene::addImage(arrow, art("arrow.svg"), {70, 70}, palette::white, kWinOrder + 1);
    next->addComponent<PopIn>();
    next->setActive(false);
    ui.NextLevelButton = next;
}

// One short line over the picture, above the hint button, that goes away by itself.
void buildScreenNote(engine::World& world, GameObject* screen) {
    GameObject* note = uiObject(world, screen, "ScreenNote", {0, -560, 0});
    auto* comp = note->addComponent<ScreenNote>();
    GameObject* panel = uiObject(world, note, "Panel", {0, 0, 0});
    scene::addImage(panel, art("pill.svg"), {760, 130}, Color{0.16f, 0.13f, 0.25f, 0.92f}, kWinOrder + 5);
    ui::Text* text =
        scene::caption(world, panel, "Caption", {0, 4, 0}, "", 52, {700, 100}, palette::white, kWinOrder + 6);
    comp->panel = panel;
    comp->caption = text->gameObject()->getComponent<engine::LocalizedText>();
    panel->setActive(false);
}

void buildLoadingPanel(engine::World& world, GameObject* canvas) {
    // The loading panel covers everything until the first level is in place.
    GameObject* panel = uiObject(world, canvas, "LoadingPanel", {0, 0, 0});
    scene::addImage(panel, art("loading_bg.svg"), {1080, 1920}, palette::white, kLoadingOrder, true)->fillsWindow =
        true;
    scene::addImage(uiObject(world, panel, "Logo", {0, 360, 0}), art("logo.svg"), {760, 380}, palette::white,
                    kLoadingOrder + 1);
    // The game's name is the same in every language.
    scene::addText(uiObject(world, panel, "Name", {0, 90, 0}), "Rubout", 120, {800, 140}, palette::sun,
                   kLoadingOrder + 1);
    GameObject* loadingTextObject = uiObject(world, panel, "LoadingText", {0, -150, 0});
    auto* loadingText = scene::addText(loadingTextObject, "", 54, {800, 80}, palette::white, kLoadingOrder + 1);
    GameObject* bar = uiObject(world, panel, "LoadingBar", {0, -250, 0});
    auto* slider = bar->addComponent<ui::Slider>();
    slider->size = {720, 40};
    slider->background = {1, 1, 1, 0.25f};
    slider->fill = palette::sun;
    slider->order = kLoadingOrder + 1;
    slider->raycastTarget = false;
    slider->setValue(0);
    scene::mirroredForRightToLeft(bar, true);  // fills from the right in a right-to-left language

    auto* loading = world.createObject("LoadingScene")->addComponent<LoadingScene>();
    loading->loadingPopup = panel;
    loading->loadingText = loadingText;
    loading->slider = slider;
    // The bar is a timer, not real work: a short one gets the player to the picture sooner.
    loading->loadTime = 2;
}

// The next-level button stands just above the developer panel while that is open, not over it.
void keepNextClearOfDeveloperPanel(UIManager& ui, GameObject* panel) {
    GameObject* next = ui.NextLevelButton.get();
    auto* panelImage = panel ? panel->getComponent<ui::Image>() : nullptr;
    auto* nextImage = next ? next->getComponent<ui::Image>() : nullptr;
    if (!panelImage || !nextImage) return;
    const float overshoot = 1.12f;  // the pop-in grows a little past its size
    const float gap = 16;
    auto* clear = next->addComponent<ClearOfPanel>();
    clear->panel = panel;
    clear->raisedY = panel->localPosition().y + panelImage->size.y / 2 + gap + nextImage->size.y * overshoot / 2;
}

}  // namespace

void assembleGameScene(engine::World& world, std::shared_ptr<CatalogueAside> catalogue,
                       const std::string& soundsFolder) {
    // Kept across reloads: the progress store's front door. A newcomer made by a reload removes itself.
    world.createObject("DataManager")->addComponent<DataManager>();
    // The facade lives for the whole run; the keeper goes first because a
    // reloaded duplicate facade removes its object while it is being made.
    engine::GameObject* facade = world.createObject("CC_Interface");
    facade->addComponent<CC_KeepObjects>();
    facade->addComponent<CC_Interface>();
    if (const auto* settings = world.services().find<engine::BuildSettings>(); CC_Interface::current && settings)
        CC_Interface::current->linkPush = settings->links.promotedLink;
    // The analytics library is brought up once per run; a reloaded duplicate removes its object.
    engine::GameObject* analytics = world.createObject("Firebase_Analytics");
    analytics->addComponent<CC_KeepObjects>();
    analytics->addComponent<Firebase_Analytics>();
    // The transport keeps itself across reloads; a reloaded duplicate removes itself.
    world.createObject("NetMonobehavior")->addComponent<NetMonobehavior>();
    world.createObject("GameManager")->addComponent<GameManager>();
    world.createObject("TimeManager")->addComponent<TimeManager>();
    world.createObject("EventSystem")->addComponent<ui::EventSystem>();
    world.createObject("CC_Ads")->addComponent<CC_Ads>();
    auto* ads = world.createObject("AdsManager")->addComponent<AdsManager>();
    world.createObject("CC_Push")->addComponent<CC_Push>();

    // A soft backdrop under the level's pictures.
    auto* backdrop = world.createObject("Backdrop")->addComponent<engine::Sprite>();
    backdrop->picture = art("background.svg");
    backdrop->size = {1080, 1920};
    backdrop->order = -1000;
    backdrop->fillsWindow = true;  // the bars of a taller or wider window show it too

    GameObject* holder = world.createObject("LevelManager");
    holder->setLocalPosition({0, -40, 0});
    auto* levelManager = holder->addComponent<LevelManager>();
    levelManager->levelsToCome = std::move(catalogue);
    buildTouchFeedback(world, holder, soundsFolder);

    auto* hint = world.createObject("Hint")->addComponent<HelpButton>();
    hint->levelManager = holder;
    // The pulse rises from a warm transparent yellow to white: a glow, never a grey.
    hint->zeroAlpha = {1, 0.72f, 0.25f, 0};

    // The eraser cursor sits above the level's pictures and below every widget.
    GameObject* eraser = world.createObject("Eraser");
    auto* eraserSprite = eraser->addComponent<engine::Sprite>();
    eraserSprite->picture = art("eraser.svg");
    eraserSprite->size = {150, 150};
    eraserSprite->order = 10000;
    eraser->setActive(false);

    GameObject* canvas = uiObject(world, nullptr, "Canvas", {0, 0, 0});
    fitCanvasToScreen(canvas);
    // The ticks of a tick-by-tick level gather in the first child of the canvas's first child.
    GameObject* tickLayer = uiObject(world, canvas, "TickLayer", {0, 0, 0});
    uiObject(world, tickLayer, "TickContainer", {0, 0, 0})->addComponent<TickContainer>();
    GameObject* screen = uiObject(world, canvas, "UIManager", {0, 0, 0});
    auto* uiManager = screen->addComponent<UIManager>();
    uiManager->eraser = eraser;
    uiManager->adsManager = ads;
    levelManager->uiManager = uiManager;

    buildHeader(world, screen, *uiManager);
    GameObject* gallery = buildGalleryScreen(world, screen, *uiManager);
    buildControls(world, screen, *uiManager, gallery, soundsFolder);
    buildWinEffects(world, screen, *uiManager, *levelManager);
    buildEndOfLevelPopups(world, screen, *uiManager);
    ads->earlyCloseNotice = buildVideoNotice(world, screen);
    buildDeveloperPanel(world, screen, ads);
    keepNextClearOfDeveloperPanel(*uiManager, screen->findChild("CheatPanel"));
    buildScreenNote(world, screen);
    buildReviewSheet(world, screen);
    buildConnectivityNotice(world, screen, *uiManager);
    buildLoadingPanel(world, canvas);
}
