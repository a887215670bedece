/*
 * Builds a sheet with five stars, a comment field and two answer buttons, and ties them to one
 * component on the host. Presses go from the buttons to the component through a checked reference.
 * In the other direction, the component holds the star pictures, the field and the send button.
 * The sheet is left hidden, with sending disabled.
 */
#include "screens/review_sheet_screen.h"

#include <string>

#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "platform/review_sheet.h"
#include "screens/scene_widgets.h"

using engine::GameObject;
namespace ui = engine::ui;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {
// Above the popups that lead to it, below the no-connection notice.
constexpr int kSheetOrder = 80;
}  // namespace

void buildReviewSheet(engine::World& world, GameObject* screen) {
    // The host stays active so the store service finds it; the sheet under it comes and goes.
    GameObject* host = uiObject(world, screen, "StoreReview", {0, 0, 0});
    GameObject* sheet = uiObject(world, host, "ReviewSheet", {0, 0, 0});
    // Layers rise from here: backdrop 80, card 81, its contents 82, then the field's text and the
    // button captions 83.
    scene::addImage(sheet, "", {1080, 1920}, palette::dim, kSheetOrder, true)->fillsWindow = true;
    GameObject* card = uiObject(world, sheet, "Card", {0, -120, 0});
    scene::addImage(card, art("panel.svg"), {900, 760}, palette::white, kSheetOrder + 1, true);
    scene::addImage(uiObject(world, card, "Icon", {0, 262, 0}), art("logo.svg"), {260, 130}, palette::white,
                    kSheetOrder + 2);
    scene::caption(world, card, "Title", {0, 140, 0}, "REVIEW_TITLE", 54, {760, 80}, palette::ink, kSheetOrder + 2);
    scene::caption(world, card, "Subtitle", {0, 72, 0}, "REVIEW_ASK", 38, {760, 60}, palette::ink, kSheetOrder + 2);

    // Must exist before the stars are made: the loop reads its starOff colour and fills its list.
    auto* review = host->addComponent<ReviewSheet>();
    review->sheet = sheet;
    engine::Ref<ReviewSheet> ref(review);
    GameObject* row = uiObject(world, card, "Stars", {0, -30, 0});
    // Counted from 1 so that star 3 sits in the middle: x runs -260, -130, 0, 130, 260, leaving 14
    // between pictures 116 wide.
    for (int n = 1; n <= 5; ++n) {
        GameObject* star = uiObject(world, row, "Star" + std::to_string(n), {(n - 3) * 130.f, 0, 0});
        // n is captured by value, so each star reports its own number.
        scene::addButton(star, art("star.svg"), {116, 116}, review->starOff, kSheetOrder + 2, [ref, n] {
            if (ref) ref->ChooseStars(n);
        });
        // Pushed in order, so star n is at index n - 1. The picture is the one addButton has just
        // put on the object.
        review->stars.push_back(star->getComponent<ui::Image>());
    }

    GameObject* commentObject = uiObject(world, card, "Comment", {0, -150, 0});
    scene::addImage(commentObject, "", {760, 90}, {0.94f, 0.92f, 0.97f, 1}, kSheetOrder + 2)->cornerRadius = 18;
    auto* comment = commentObject->addComponent<ui::InputField>();
    comment->size = {760, 90};
    comment->order = kSheetOrder + 3;
    comment->characterLimit = 200;
    comment->fontSize = 36;
    review->comment = comment;
    review->commentTerm = "REVIEW_COMMENT";

    // Centres at -190 and 190 with a width of 320 leave 60 between the two buttons.
    scene::pillButton(world, card, "NotNowButton", {-190, -285, 0}, {320, 110}, palette::coral, "REVIEW_NOT_NOW",
                      kSheetOrder + 2, [ref] {
                          if (ref) ref->NotNow();
                      });
    review->sendButton = scene::pillButton(world, card, "SendButton", {190, -285, 0}, {320, 110}, palette::mint,
                                           "REVIEW_SEND", kSheetOrder + 2, [ref] {
                                               if (ref) ref->Send();
                                           });
    // Nothing in this function enables it again; that is left to whoever uses the stored pointer.
    review->sendButton->interactable = false;
    sheet->setActive(false);
}
