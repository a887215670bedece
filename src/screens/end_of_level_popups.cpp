/*
 * Builds the popups shown after a win and the offline notice as trees of objects that start
 * hidden; nothing here decides when they appear. Each builder draws its popup, attaches the
 * component that runs it and hands that component its images and buttons. buildEndOfLevelPopups
 * then registers the five popups with one column and one shared backdrop, and stores them in the
 * screen's fields for other code to show. It relies on earlier steps: the gallery screen must
 * already stand under the same parent, and the screen must already have its ads manager.
 */
#include "screens/end_of_level_popups.h"

#include <string>

#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "game/ui_manager.h"
#include "platform/ads_manager.h"
#include "platform/cc_interface.h"
#include "platform/internet_popup.h"
#include "platform/morgame_popup_link.h"
#include "platform/rating_popup.h"
#include "screens/right_to_left_layout.h"
#include "screens/scene_widgets.h"
#include "screens/screen_effects.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {

// Popups use orders 39 to 42: the backdrop one below this value, the card on it, captions and
// buttons one above, crosses and the video symbol two above. The win effects in the game scene
// start at 20 and the gallery at 60, so popups lie between them.
constexpr int kPopupOrder = 40;
// Above everything, the loading panel too: offline, nothing else can be used.
constexpr int kNoticeOrder = 110;

// A popup: a white card of the given size, hidden, with a close cross in its corner when asked.
GameObject* card(engine::World& world, GameObject* parent, const std::string& name, Vec2 size, int order,
                 bool closable) {
    GameObject* o = uiObject(world, parent, name, {0, 0, 0});
    scene::addImage(o, art("panel.svg"), size, palette::white, order, true);
    // The cross is centred 40 units in from the top right corner, whatever the card's size: on a
    // 760 by 430 card that is (340, 175). Mirroring moves it to the left corner for right-to-left
    // languages.
    if (closable)
        scene::mirroredForRightToLeft(
            scene::closeButton(world, o, {size.x / 2 - 40, size.y / 2 - 40, 0}, 84, order + 2)->gameObject());
    // The card is still active when it is returned. Hiding it is left to the caller, because some
    // builders must do it before adding their component.
    o->addComponent<PopIn>()->duration = 0.25f;
    return o;
}

// The thank-you popup has to exist before this runs, since every star keeps a pointer to it.
GameObject* buildRatingPopup(engine::World& world, GameObject* parent, GameObject* thankYou) {
    GameObject* panel = card(world, parent, "RatingPopup", {760, 430}, kPopupOrder, true);
    scene::caption(world, panel, "Title", {0, 120, 0}, "RATE_TITLE", 56, {560, 80}, palette::ink, kPopupOrder + 1);
    scene::caption(world, panel, "Subtitle", {0, 46, 0}, "RATE_ASK", 38, {640, 60}, palette::ink, kPopupOrder + 1);
    GameObject* row = uiObject(world, panel, "Stars", {0, -90, 0});
    row->addComponent<RatingStarsGlow>();
    // Stars sit 124 apart around the middle one: ids 1 to 5 land at -248, -124, 0, 124 and 248,
    // which leaves 12 between stars 112 wide. Mirroring changes a star's place but not its ID, so
    // the first star read still counts as 1.
    for (int id = 1; id <= 5; ++id) {
        GameObject* star =
            scene::mirroredForRightToLeft(uiObject(world, row, "Star" + std::to_string(id), {(id - 3) * 124.f, 0, 0}));
        auto* rate = star->addComponent<RatePopUp>();
        rate->ID = id;
        rate->thankyouPopup = thankYou;
        scene::addButton(star, art("star.svg"), {112, 112}, palette::sun, kPopupOrder + 1,
                         [rate] { rate->StarOnclick(); });
    }
    return panel;
}

GameObject* buildThankYou(engine::World& world, GameObject* parent) {
    GameObject* panel = card(world, parent, "ThankYouPopup", {700, 360}, kPopupOrder, false);
    scene::caption(world, panel, "Title", {0, 80, 0}, "THANK_YOU", 60, {600, 90}, palette::ink, kPopupOrder + 1);
    // This card is built without a cross, so OK is the control that closes it.
    scene::pillButton(world, panel, "OkButton", {0, -80, 0}, {300, 110}, palette::mint, "OK", kPopupOrder + 1,
                      scene::setsActive(panel, false));
    return panel;
}

GameObject* buildMoreGames(engine::World& world, GameObject* parent) {
    // Hidden before its component joins: the popup reads the promoted game when first shown.
    GameObject* panel = card(world, parent, "MoreGamesPopup", {760, 500}, kPopupOrder, true);
    panel->setActive(false);
    scene::mirroredForRightToLeft(
        scene::caption(world, panel, "Title", {-40, 170, 0}, "MORE_GAMES", 54, {560, 80}, palette::ink, kPopupOrder + 1)
            ->gameObject());
    GameObject* iconObject = scene::mirroredForRightToLeft(uiObject(world, panel, "Icon", {-200, 10, 0}));
    auto* icon = scene::addImage(iconObject, art("game_icon.svg"), {190, 190}, palette::white, kPopupOrder + 1);
    GameObject* nameObject = scene::mirroredForRightToLeft(uiObject(world, panel, "GameName", {100, 10, 0}));
    auto* name = scene::addText(nameObject, "", 46, {400, 80}, palette::ink, kPopupOrder + 1);
    auto* link = panel->addComponent<MorgamePopupLink>();
    // Both targets start as placeholders and must be set before the popup is first shown, which is
    // when the promoted game is read.
    link->icon = icon;
    link->gameName = name;
    // The facade's own promoted link, when the build names one, goes beside the promoted game.
    CC_Interface* facade = CC_Interface::current;
    // Decided once, while building, so a link set on the facade later adds no button. With a link,
    // PLAY spans -300 to 0 and the second button 30 to 330; without one, PLAY is centred and 360
    // wide.
    const bool pushLink = facade && !facade->linkPush.empty();
    scene::mirroredForRightToLeft(scene::pillButton(world, panel, "PlayButton", {pushLink ? -150.f : 0.f, -170, 0},
                                                    {pushLink ? 300.f : 360.f, 116}, palette::sky, "PLAY",
                                                    kPopupOrder + 1, [link] { link->DownloadGame(); })
                                      ->gameObject());
    if (pushLink)
        scene::mirroredForRightToLeft(scene::pillButton(world, panel, "PushButton", {180, -170, 0}, {300, 116},
                                                        palette::grape, "SEE_ALSO", kPopupOrder + 1,
                                                        [] {
                                                            // The facade is looked up again at each tap instead
                                                            // of being captured, so a tap does nothing if none
                                                            // exists by then.
                                                            if (CC_Interface* f = CC_Interface::current)
                                                                f->OnOpenGamePush();
                                                        })
                                          ->gameObject());
    return panel;
}

GameObject* buildGiftOffer(engine::World& world, GameObject* parent) {
    GameObject* panel = card(world, parent, "GiftOfferPopup", {760, 640}, kPopupOrder, true);
    scene::caption(world, panel, "Title", {0, 240, 0}, "NEW_GIFT", 56, {560, 80}, palette::ink, kPopupOrder + 1);
    auto* picture = scene::addImage(uiObject(world, panel, "Picture", {0, 20, 0}), art("gift_big.svg"), {300, 300},
                                    palette::white, kPopupOrder + 1);
    auto* offer = panel->addComponent<OfferEarnGiftPopup>();
    offer->mainImage = picture;
    ui::Button* claim = scene::pillButton(world, panel, "ClaimButton", {0, -230, 0}, {380, 120}, palette::mint, "CLAIM",
                                          kPopupOrder + 1, [offer] { offer->ClaimButton(); });
    scene::addImage(scene::mirroredForRightToLeft(uiObject(world, claim->gameObject(), "Video", {-140, 4, 0})),
                    art("video.svg"), {64, 64}, palette::white, kPopupOrder + 2);
    // The caption moves over to leave the video symbol room.
    if (GameObject* caption = claim->gameObject()->findChild("Caption")) {
        // The symbol is 64 wide around -140 and so ends at -108. A 250 wide caption centred on 32
        // runs from -93 to 157, clear of the symbol and inside the pill's edge at 190. The height
        // set by pillButton is kept, and the move comes before the mirroring so that the new place
        // is the one mirrored.
        caption->setLocalPosition({32, caption->localPosition().y, 0});
        if (auto* text = caption->getComponent<ui::Text>()) text->size.x = 250;
        scene::mirroredForRightToLeft(caption);
    }
    offer->claimButton = claim;
    return panel;
}

GameObject* buildGiftSuccess(engine::World& world, GameObject* parent, GameObject* gallery) {
    // With no gallery, or none carrying this component, the popup is still built and its gallery
    // link stays null.
    GalleryPopup* galleryScreen = gallery ? gallery->getComponent<GalleryPopup>() : nullptr;
    GameObject* panel = card(world, parent, "GiftSuccessPopup", {760, 640}, kPopupOrder, false);
    // Switched off before the component joins, so its image, button and gallery link are in place
    // by the time it is first shown.
    panel->setActive(false);
    scene::caption(world, panel, "Title", {0, 240, 0}, "GIFT_COLLECTED", 56, {600, 80}, palette::ink, kPopupOrder + 1);
    auto* picture = scene::addImage(uiObject(world, panel, "Picture", {0, 20, 0}), art("gift_open.svg"), {320, 320},
                                    palette::white, kPopupOrder + 1);
    // The claim action is bound while the popup is shown.
    ui::Button* claim = scene::pillButton(world, panel, "ClaimButton", {0, -230, 0}, {380, 120}, palette::mint, "CLAIM",
                                          kPopupOrder + 1, nullptr);
    auto* success = panel->addComponent<SuccessEarnGiftPopup>();
    success->mainImage = picture;
    success->claimButton = claim;
    success->galleryPopup = galleryScreen;
    return panel;
}

}  // namespace

void buildEndOfLevelPopups(engine::World& world, GameObject* parent, UIManager& screen) {
    GameObject* layer = uiObject(world, parent, "Popups", {0, 0, 0});
    GameObject* backdrop = uiObject(world, layer, "Backdrop", {0, 0, 0});
    // One order below the cards, so it dims the screen behind them without dimming the cards
    // themselves.
    scene::addImage(backdrop, "", {1080, 1920}, palette::dim, kPopupOrder - 1, true)->fillsWindow = true;
    backdrop->setActive(false);

    // Comes first because the rating stars need it.
    GameObject* thankYou = buildThankYou(world, layer);
    GameObject* rating = buildRatingPopup(world, layer, thankYou);
    GameObject* moreGames = buildMoreGames(world, layer);
    GameObject* offer = buildGiftOffer(world, layer);
    // The gallery is found by its object name, so renaming that object or building it after this
    // call leaves the popup without its gallery.
    GameObject* success = buildGiftSuccess(world, layer, parent->findChild("GalleryScreen"));

    auto* column = layer->addComponent<PopupColumn>();
    column->backdrop = backdrop;
    // Each number repeats the height given to card() in that popup's builder. Nothing ties the two
    // together, so a card that changes height needs its entry changed here too.
    column->popups = {{rating, 430}, {thankYou, 360}, {moreGames, 500}, {offer, 640}, {success, 640}};
    // The rating, thank-you and offer cards are still active up to here. A popup added to the
    // column belongs in this list as well, or it would be on screen from the start.
    for (GameObject* p : {rating, thankYou, moreGames, offer, success}) p->setActive(false);

    // The thank-you popup gets no field on the screen; the stars hold the pointer to it.
    screen.ratingPopUp = rating;
    screen.moregamesPopUp = moreGames;
    screen.giftOfferPopUp = offer;
    screen.successGiftOfferPopUp = success;
    // A gift collected by a video announces itself in the same popup.
    if (auto* ads = dynamic_cast<AdsManager*>(screen.adsManager.get()))
        ads->successUnlockedGiftPopup = success->getComponent<SuccessEarnGiftPopup>();
}

void buildConnectivityNotice(engine::World& world, GameObject* parent, UIManager& screen) {
    // Covers the whole game while the device is offline.
    GameObject* notice = uiObject(world, parent, "InternetPopup", {0, 0, 0});
    scene::addImage(notice, "", {1080, 1920}, palette::dim, kNoticeOrder, true)->fillsWindow = true;
    GameObject* panel = uiObject(world, notice, "Panel", {0, 0, 0});
    // Room for two lines of advice at a size read at arm's length, with a margin all round.
    scene::addImage(panel, art("panel.svg"), {840, 800}, palette::white, kNoticeOrder + 1, true);
    scene::caption(world, panel, "Title", {0, 280, 0}, "NO_CONNECTION", 58, {700, 90}, palette::ink, kNoticeOrder + 2);
    // The notice has two faces at the same spot, this one on at first and the waiting one off. The
    // advice is a child of the icon, so both switch together. Its box spans -235 to -55 on the
    // panel, between the icon's foot at -20 and the OK button's top at -245.
    GameObject* idle = uiObject(world, panel, "NoNetIcon", {0, 70, 0});
    scene::addImage(idle, art("no_wifi.svg"), {180, 180}, palette::coral, kNoticeOrder + 2);
    ui::Text* advice = scene::caption(world, idle, "Advice", {0, -215, 0}, "NO_CONNECTION_TEXT", 44, {680, 180},
                                      palette::ink, kNoticeOrder + 2);
    advice->wrap = true;
    GameObject* waiting = uiObject(world, panel, "LoadNetIcon", {0, 70, 0});
    GameObject* spinner = uiObject(world, waiting, "Spinner", {0, 0, 0});
    scene::addImage(spinner, art("spinner.svg"), {170, 170}, palette::sky, kNoticeOrder + 2);
    spinner->addComponent<Spin>();
    scene::caption(world, waiting, "Checking", {0, -215, 0}, "CHECKING", 44, {680, 90}, palette::ink, kNoticeOrder + 2);
    waiting->setActive(false);
    auto* popup = notice->addComponent<InternetPopup>();
    popup->noNetIcon = idle;
    popup->loadNetIcon = waiting;
    // Attached to the panel and not to either face, so it stays in place whichever face is on.
    scene::pillButton(world, panel, "OkButton", {0, -300, 0}, {300, 110}, palette::sky, "OK", kNoticeOrder + 2,
                      [popup] { popup->OkInternetPopupOnclick(); });
    notice->setActive(false);
    screen.internetPopUp = notice;
}
