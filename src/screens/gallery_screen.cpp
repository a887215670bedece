/*
 * Lays out the gallery, its full-size picture view and the panel about the next gift, and ties
 * them to the gift catalogue. shippedGifts makes the fixed list; buildGalleryScreen copies it into
 * the catalogue component, gives each entry its own tile and enables the catalogue only once
 * everything it draws on exists. The badge on the gallery button is attached afterwards, because
 * it looks up the live catalogue. The progress panel hangs on the gift bar, so the header that
 * makes the bar has to be built before the gallery.
 */
#include "screens/gallery_screen.h"

#include <string>

#include "engine/ui/scroll_view.h"
#include "engine/ui/widgets.h"
#include "gallery/big_picture_popup.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_countdown_text.h"
#include "gallery/gift_process_show_button.h"
#include "game/ui_manager.h"
#include "screens/right_to_left_layout.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"

using engine::GameObject;
using engine::Picture;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {

// Tiles use the three orders above this one, so the header at 65 covers them as they scroll, and
// the big picture at 68 covers the header.
constexpr int kGalleryOrder = 60;
constexpr int kHeaderOrder = kGalleryOrder + 5;
constexpr int kBigPictureOrder = kGalleryOrder + 8;
// Above the end-of-level popups, which reach 42, and below the gallery at 60.
constexpr int kProgressPanelOrder = 45;

// The screen: a header band over a scrolling list of two tiles a row.
constexpr float kHeaderBottom = 690;
// Tiles are 480 tall, which leaves 20 between rows.
constexpr float kRowPitch = 500;
// With tiles 430 wide, the columns span -447 to -17 and 17 to 447, a gap of 34 in the middle.
constexpr float kColumnX = 232;
constexpr Vec2 kTileSize{430, 480};
constexpr Vec2 kPictureSize{340, 340};
// The picture covers -110 to 230 of a tile whose edges are at -240 and 240. The pill, centred on
// -175, covers -235 to -115, so the two nearly touch; enlarging either makes them overlap.
constexpr float kPictureY = 60;
constexpr Vec2 kGiftNative{900, 900};
// The pill under the picture at its pictures' own shape; their face stands a little above the
// middle, over the rim and the shadow.
constexpr Vec2 kPillSize{400, 120};
constexpr float kPillY = -175;
constexpr float kFaceRise = 6;
constexpr float kCaptionLeft = -120;  // past the status icon
// Starting from kCaptionLeft the box runs from -120 to 170. The status icon ends at -132 and the
// pill at 200.
constexpr Vec2 kCaptionBox{290, 86};
constexpr engine::Color kHeaderColour{0.476f, 0.374f, 0.828f, 1};

Picture gift(const char* file) { return {"art/gifts/" + std::string(file), kGiftNative}; }

GameObject* buildTile(engine::World& world, GameObject* content, int i) {
    // Even indexes go left and odd ones right, and i / 2 is the row. Tiles 0 and 1 are centred at
    // y -250, tiles 2 and 3 at -750, measured down from the top of the content.
    const float x = i % 2 == 0 ? -kColumnX : kColumnX;
    const float y = -kRowPitch / 2 - static_cast<float>(i / 2) * kRowPitch;
    // Read from the right in a right-to-left language.
    GameObject* tile =
        scene::mirroredForRightToLeft(uiObject(world, content, "Tile" + std::to_string(i + 1), {x, y, 0}));
    scene::addImage(tile, art("tile.svg"), kTileSize, palette::white, kGalleryOrder + 1, true);
    auto* display = tile->addComponent<GiftDisplay>();

    GameObject* picture = uiObject(world, tile, "Picture", {0, kPictureY, 0});
    // The tap holds a reference that can be tested, so it does nothing once the display is gone.
    engine::Ref<GiftDisplay> self(display);
    ui::Button* tap =
        scene::addButton(picture, art("tile_locked.svg"), kPictureSize, palette::white, kGalleryOrder + 2, [self] {
            if (self) self->ShowPicture();
        });
    // This is the button's own face, so a change to the display's main image changes what the
    // player taps.
    display->mainImage = tap->gameObject()->getComponent<ui::Image>();

    GameObject* zoom = uiObject(world, tile, "Zoom", {kPictureSize.x / 2 - 30, kPictureY + kPictureSize.y / 2 - 30, 0});
    display->zoomIconImage = scene::addImage(zoom, art("zoom.svg"), {64, 64}, palette::white, kGalleryOrder + 3);
    zoom->setActive(false);

    GameObject* buttonObject = uiObject(world, tile, "Button", {0, kPillY, 0});
    // No action is bound here and the locked look is only the starting one; the display receives
    // the pill's image, icon and text below.
    scene::addButton(buttonObject, art("pill_locked.svg"), kPillSize, palette::white, kGalleryOrder + 2, nullptr);
    display->buttonImage = buttonObject->getComponent<ui::Image>();
    GameObject* status =
        scene::mirroredForRightToLeft(uiObject(world, buttonObject, "StatusIcon", {-158, kFaceRise, 0}));
    display->statusIconImage =
        scene::addImage(status, art("tile_lock.svg"), {52, 52}, palette::white, kGalleryOrder + 3);
    // Between the icon and the pill's round end, clear of the face's edges; a caption too long for one
    // line goes on two rather than shrinking out of reach.
    GameObject* caption = scene::mirroredForRightToLeft(
        uiObject(world, buttonObject, "Caption", {kCaptionLeft + kCaptionBox.x / 2, kFaceRise, 0}));
    display->buttonText = scene::addText(caption, "", 32, kCaptionBox, palette::white, kGalleryOrder + 3);
    display->buttonText->wrap = true;
    return tile;
}

void buildBigPicture(engine::World& world, GameObject* gallery) {
    GameObject* view = uiObject(world, gallery, "BigPicture", {0, 0, 0});
    auto* popup = view->addComponent<BigPicturePopup>();
    GameObject* backdrop = uiObject(world, view, "Background", {0, 0, 0});
    // Starts fully transparent but still takes taps, which the button added to the same object
    // below depends on.
    popup->background = scene::addImage(backdrop, "", {1080, 1920}, {0, 0, 0, 0}, kBigPictureOrder, true);
    popup->background->fillsWindow = true;
    GameObject* picture = uiObject(world, view, "Picture", {0, 40, 0});
    popup->mainImage = scene::addImage(picture, "", kGiftNative, palette::white, kBigPictureOrder + 1, true);
    engine::Ref<BigPicturePopup> self(popup);
    // A tap beside the picture closes it, as its cross does; the picture itself takes its own taps.
    auto* outside = backdrop->addComponent<ui::Button>();
    outside->size = {1080, 1920};
    outside->raycastTarget = false;  // the backdrop answers the raycast
    outside->addListener([self] {
        if (self) self->HideBigPicture();
    });
    popup->closeButton = scene::roundButton(world, view, "BigPictureClose", {400, 560, 0}, 110, palette::coral,
                                            "close.svg", kBigPictureOrder + 2, [self] {
                                                if (self) self->HideBigPicture();
                                            });
    // Hiding goes through the popup's own method, so the view starts in the state that closing it
    // leaves. It runs last, when the background, picture and close button are all set.
    popup->HideBigPicture();
}

void buildProgressPanel(engine::World& world, GameObject* parent, UIManager& screen) {
    // Without the bar, or without its gift icon, there is nothing to open the panel from, so none
    // is built.
    if (!screen.giftProgessSlider) return;
    GameObject* giftIcon = screen.giftProgessSlider->gameObject()->findChild("Gift");
    if (!giftIcon) return;
    GameObject* panel = uiObject(world, parent, "GiftProgressPopup", {0, 0, 0});
    scene::addImage(panel, "", {1080, 1920}, palette::dim, kProgressPanelOrder, true)->fillsWindow = true;
    GameObject* card = uiObject(world, panel, "Card", {0, 0, 0});
    scene::addImage(card, art("panel.svg"), {760, 640}, palette::white, kProgressPanelOrder + 1, true);
    // The pop-in is on the card alone, so the dim layer behind it does not grow with it.
    card->addComponent<PopIn>()->duration = 0.25f;
    scene::caption(world, card, "Title", {0, 230, 0}, "NEXT_GIFT", 56, {600, 80}, palette::ink,
                   kProgressPanelOrder + 2);
    scene::addImage(uiObject(world, card, "Picture", {0, 66, 0}), art("gift_big.svg"), {220, 220}, palette::white,
                    kProgressPanelOrder + 2);
    GameObject* countdown = uiObject(world, card, "Countdown", {0, -92, 0});
    countdown->addComponent<GiftCountdownText>()->text =
        scene::addText(countdown, "", 46, {640, 72}, palette::grape, kProgressPanelOrder + 2);
    ui::Text* text = scene::caption(world, card, "Text", {0, -200, 0}, "NEXT_GIFT_TEXT", 36, {620, 104}, palette::ink,
                                    kProgressPanelOrder + 2);
    text->wrap = true;
    // Sits 40 in from the card's corner, at 380 - 40 and 320 - 40, but belongs to the panel so
    // that the dim layer closes along with the card.
    scene::mirroredForRightToLeft(
        scene::closeButton(world, panel, {340, 280, 0}, 84, kProgressPanelOrder + 3)->gameObject());
    panel->setActive(false);

    // The gift at the end of the bar opens it.
    auto* show = giftIcon->addComponent<GiftProcessShowButton>();
    show->GiftProgessPopup = panel;
    // The button added next takes no raycasts itself, so the icon's image must, or taps on the
    // gift would not reach it.
    if (auto* image = giftIcon->getComponent<ui::Image>()) image->raycastTarget = true;
    auto* press = giftIcon->addComponent<ui::Button>();
    press->size = {92, 92};
    press->raycastTarget = false;
    press->addListener([show] { show->ShowGiftProgessPopup(); });
}

}  // namespace

const std::vector<Gift>& shippedGifts() {
    // Built on the first call and shared by every later one; callers that need to change entries
    // must work on a copy.
    static const std::vector<Gift> gifts = [] {
        // Position decides both id and unlock level: the first file is gift 1 at level 5, the
        // twelfth gift 12 at level 60. Inserting a file anywhere but at the end renumbers the
        // gifts after it and moves their levels.
        const char* files[] = {"01-hot-air-balloon.svg", "02-lighthouse.svg",   "03-teacup-kitten.svg",
                               "04-rocket.svg",          "05-coral-reef.svg",   "06-treehouse.svg",
                               "07-fox-in-leaves.svg",   "08-robot-garden.svg", "09-rainbow-castle.svg",
                               "10-moon-whale.svg",      "11-campfire.svg",     "12-carousel.svg"};
        std::vector<Gift> out;
        int id = 1;
        for (const char* f : files) {
            Gift g;
            g.id = id;
            g.imageSprite = gift(f);
            g.levelUnlock = 5 * id;  // reached when the level of that number is solved
            out.push_back(g);
            ++id;
        }
        return out;
    }();
    return gifts;
}

GameObject* buildGalleryScreen(engine::World& world, GameObject* parent, UIManager& screen) {
    const std::vector<Gift>& gifts = shippedGifts();
    // buildEndOfLevelPopups finds the screen by this name.
    GameObject* gallery = uiObject(world, parent, "GalleryScreen", {0, 0, 0});
    scene::addImage(gallery, art("gallery_bg.svg"), {1080, 1920}, palette::white, kGalleryOrder, true)->fillsWindow =
        true;
    // The list scrolls under the header band, which covers and blocks what passes beneath it.
    GameObject* header = uiObject(world, gallery, "Header", {0, (960 + kHeaderBottom) / 2, 0});
    // The band is 270 tall and centred on 825, so it fills 690 to 960, exactly above the list. Its
    // colour is opaque, which hides the tiles passing below.
    scene::addImage(header, "", {1080, 960 - kHeaderBottom}, kHeaderColour, kHeaderOrder, true);
    scene::caption(world, gallery, "Title", {0, 800, 0}, "GALLERY", 72, {700, 110}, palette::white, kHeaderOrder + 1);
    scene::mirroredForRightToLeft(
        scene::closeButton(world, gallery, {430, 800, 0}, 110, kHeaderOrder + 1)->gameObject());

    // The list takes the rest of the canvas, 1650 units from 690 down to -960, so its centre is at
    // -135.
    const float viewHeight = kHeaderBottom + 960;
    GameObject* view = uiObject(world, gallery, "GalleryView", {0, kHeaderBottom - viewHeight / 2, 0});
    GameObject* content = uiObject(world, view, "GalleryContent", {0, viewHeight / 2 - 10, 0});
    // Rounded up, so an odd last gift still gets a row: 12 gifts make 6 rows, 13 make 7.
    const int rows = static_cast<int>((gifts.size() + 1) / 2);
    auto* scroll = view->addComponent<ui::ScrollView>();
    scroll->content = content;
    scroll->viewSize = {1080, viewHeight};
    // Six rows give 3040. The last tile ends 3000 below the top of the view, counting the 10 by
    // which the content is set down, so 40 stay free under it.
    scroll->contentHeight = static_cast<float>(rows) * kRowPitch + 40;

    auto* popup = gallery->addComponent<GalleryPopup>();
    popup->lockedImageSprite = {art("tile_locked.svg"), {200, 200}};
    popup->lockIcon = {art("tile_lock.svg"), {56, 56}};
    popup->adsIcon = {art("tile_video.svg"), {56, 56}};
    // The three pill sizes repeat kPillSize by hand and have to change with it.
    popup->buttonBackGroundLocked = {art("pill_locked.svg"), {400, 120}};
    popup->buttonBackGroundUnlocked = {art("pill_collected.svg"), {400, 120}};
    popup->buttonBackGroundWaitToUnlock = {art("pill_watch.svg"), {400, 120}};

    // The catalogue: tile i shows gift i.
    GameObject* catalogueObject = world.createObject("GalleryInformation");
    // Off before the component joins, so that its first load waits until the gift list and tiles
    // are filled in.
    catalogueObject->setActive(false);
    auto* catalogue = catalogueObject->addComponent<GalleryInformation>();
    // A copy, since the tile pointers written next must not end up in the shared list.
    catalogue->giftList = gifts;
    for (size_t i = 0; i < gifts.size(); ++i)
        catalogue->giftList[i].giftDisplay =
            buildTile(world, content, static_cast<int>(i))->getComponent<GiftDisplay>();
    catalogue->galleryPopup = popup;

    buildBigPicture(world, gallery);
    gallery->setActive(false);
    screen.galleryContent = content;
    buildProgressPanel(world, parent, screen);
    // Enabled last: its first load draws the tiles just made.
    catalogueObject->setActive(true);
    return gallery;
}

void attachGalleryBadge(engine::World& world, GameObject* galleryButton) {
    if (!galleryButton) return;
    GameObject* badge = uiObject(world, galleryButton, "Badge", {46, 46, 0});
    scene::addImage(badge, art("badge.svg"), {48, 48}, palette::white, 3);
    badge->addComponent<PopIn>()->duration = 0.3f;
    // Found only if the gallery was built first. Otherwise the badge stays hidden and no catalogue
    // knows of it.
    GalleryInformation* catalogue = GalleryInformation::instance;
    bool waiting = false;
    if (catalogue) {
        // From now on every load sets it; until then it shows what the first load found.
        catalogue->notifiIcon = badge;
        // One waiting gift is enough to show the badge, however many there are.
        for (const Gift& g : catalogue->giftList) waiting = waiting || g.giftStatus == GiftStatus::waittounlock;
    }
    badge->setActive(waiting);
}
